#include "services/llm/llm_http_client.h"
#include "services/llm/llm_http_error.h"

#include "fakes/fake_http_server.h"
#include "llm_test_support.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

namespace orvane {
namespace {

using namespace std::chrono_literals;

const LlmHttpClient::Headers kJson{{"content-type", "application/json"}};

// The error a post ends with, or nothing when it succeeds.
std::optional<QString> failureOf(LlmHttpClient &client, const QString &path)
{
    try {
        test::awaitTask(client.post(path, "{}"));
        return std::nullopt;
    } catch (const LlmHttpError &error) {
        return error.message();
    }
}

TEST(LlmHttpClientTest, AnyTwoHundredStatusGivesTheBody)
{
    fakes::FakeHttpServer server;
    server.start();
    server.respondWith("/polish", fakes::ScriptedResponse::json("{\"ok\":true}", 201));
    LlmHttpClient client(server.origin(), kJson, {});
    EXPECT_EQ(test::awaitTask(client.post("/polish", "{}", {{"Authorization", "Bearer t"}})),
              "{\"ok\":true}");
    const fakes::RecordedRequest request = server.requests().first();
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("authorization"), "Bearer t");
}

// A peer that takes the connection and never says a word: over TLS the handshake never ends, so the
// request never goes out and only the connect bound can end the wait.
TEST(LlmHttpClientTest, ConnectBoundEndsAStalledHandshake)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection,
                     [&] { held.append(silent.nextPendingConnection()); });

    const QString origin = QStringLiteral("https://127.0.0.1:%1").arg(silent.serverPort());
    LlmHttpClient client(origin, kJson, {.connect = 200ms, .receive = 30s});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(failureOf(client, "/polish"), "POST " + origin + "/polish: no connection within 200 ms");
    EXPECT_LT(clock.elapsed(), 10'000);
    EXPECT_FALSE(held.isEmpty()); // it did connect; the bound covers the handshake too
}

TEST(LlmHttpClientTest, ReceiveBoundCountsSilenceAfterTheRequestWentOut)
{
    fakes::FakeHttpServer server;
    server.start();
    fakes::ScriptedResponse slow = fakes::ScriptedResponse::json("{}");
    slow.delay = 1500ms;
    server.respondWith("/polish", slow);

    // Connecting is quick here; a connect bound shorter than the delay must not end the wait.
    LlmHttpClient patient(server.origin(), kJson, {.connect = 500ms, .receive = 5s});
    EXPECT_EQ(failureOf(patient, "/polish"), std::nullopt);

    LlmHttpClient impatient(server.origin(), kJson, {.connect = 5s, .receive = 300ms});
    EXPECT_EQ(failureOf(impatient, "/polish"),
              "POST " + server.origin() + "/polish: no answer within 300 ms");
}

TEST(LlmHttpClientTest, AddressUserInformationStaysOutOfErrors)
{
    fakes::FakeHttpServer server;
    server.start();
    server.respondWith("/polish", fakes::ScriptedResponse{.status = 500});
    const QString withUser = QStringLiteral("http://user:hunter2@127.0.0.1:%1").arg(server.port());
    LlmHttpClient client(withUser, kJson, {});
    const std::optional<QString> failure = failureOf(client, "/polish");
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->contains("hunter2")) << failure->toStdString();
    EXPECT_TRUE(failure->contains("HTTP 500")) << failure->toStdString();
}

} // namespace
} // namespace orvane
