// How the recognition client reaches the service: direct with a temporary token or a key, through the
// worker's relay, the token's lifetime, the warm connection, TLS, and connections that come too late.
#include "stt_test_fixture.h"

#include "core/errors/app_error.h"
#include "core/errors/uncaught_errors.h"

#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>

namespace orvane::test {
namespace {

using fakes::ScriptedResponse;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class SttConnectionTest : public SttFixture
{
};

// The values are pinned here because a test that passes its own, shorter timeouts would not notice
// a changed default.
TEST_F(SttConnectionTest, DefaultTimeoutsAreTheDocumentedOnes)
{
    const DeepgramSttService::Timeouts defaults;
    EXPECT_EQ(defaults.tokenRequest, std::chrono::seconds(3));
    EXPECT_EQ(defaults.closeAfterEndOfStream, std::chrono::seconds(5));
    EXPECT_EQ(defaults.closeAtStop, std::chrono::seconds(2));
    EXPECT_EQ(defaults.closeAtTeardown, std::chrono::seconds(1));
    EXPECT_EQ(defaults.keepAliveInterval, std::chrono::seconds(8));
    EXPECT_EQ(DeepgramSttService::kMaxPendingChunks, 500u);
    EXPECT_EQ(DeepgramSttService::kTokenExpiryMargin, std::chrono::seconds(10));
}

// Two tokens are in play. The account token goes to the worker alone, in exchange for a temporary
// one, and only the temporary one is sent to the recognition service.
TEST_F(SttConnectionTest, DirectWithTemporaryTokenSendsItAsBearerHeader)
{
    accessToken = QStringLiteral("account-token");
    makeService(/*withWorker=*/true);
    start();
    ASSERT_TRUE(waitForConnections(1));

    const auto tokenRequests = http.requestsTo(QStringLiteral("/stt-token"));
    ASSERT_EQ(tokenRequests.size(), 1);
    EXPECT_EQ(tokenRequests.first().method, "GET");
    EXPECT_EQ(tokenRequests.first().header("authorization"), "Bearer account-token");

    const auto &request = stt.connection(0).request;
    EXPECT_EQ(request.path, QStringLiteral("/v1/listen"));
    EXPECT_EQ(request.query, kDirectQuery);
    EXPECT_EQ(request.header("authorization"), "Bearer temp-token-1");
    // With a token in the header, no subprotocol is offered; that way is used for keys.
    EXPECT_TRUE(request.protocols().isEmpty());
    EXPECT_TRUE(relay.upgrades().isEmpty());
    EXPECT_TRUE(logger->entries.contains("INFO STT: got temp token for direct Deepgram connection"));
    // Waited for rather than checked at once, since the server can count the connection before the
    // client has handled its opening.
    EXPECT_TRUE(waitUntil([&] {
        return logger->entries.contains(
            QStringLiteral("INFO STT: WebSocket connected (direct) — flushing 0 buffered chunks"));
    }));
}

TEST_F(SttConnectionTest, DirectWithKeyOffersItAsSubprotocolAndNeverInTheAddress)
{
    stt.acceptApiKey(QStringLiteral("secret-key"));
    makeService(/*withWorker=*/false, QStringLiteral("secret-key"));
    start();
    ASSERT_TRUE(waitForConnections(1));

    const auto &request = stt.connection(0).request;
    // The order matters: the word "token" first, then the key as a second entry.
    EXPECT_EQ(request.protocols(), QStringList({QStringLiteral("token"), QStringLiteral("secret-key")}));
    EXPECT_TRUE(request.header("authorization").isEmpty());
    EXPECT_FALSE(request.query.contains(QStringLiteral("secret-key")));
    // Without a worker there is nobody to ask for a temporary token, so no HTTP request may be
    // made.
    EXPECT_TRUE(http.requests().isEmpty()) << "no worker, no token request";
    for (const QString &entry : logger->entries)
        EXPECT_FALSE(entry.contains(QStringLiteral("secret-key"))) << entry.toStdString();
}

// Whatever keeps the worker from handing out a token, the client falls back to its relay, with the
// account's token in the relay's query.
TEST_F(SttConnectionTest, ProxyCarriesAccessTokenInQueryWhenNoTemporaryTokenCanBeHad)
{
    struct Case
    {
        const char *name;
        ScriptedResponse failure;
        // A part of the expected log entry. A bad status is logged with its number, while a late,
        // unreadable or dropped answer is logged as a fetch error.
        QString logged;
    };
    // The late answer comes after 1500 ms, which is under the default token timeout of 3 s. The
    // case runs into a timeout only if a shorter one is configured.
    const Case cases[] = {
        {"status 500", ScriptedResponse{.status = 500},
         QStringLiteral("WARN STT: temp token request failed (500)")},
        {"no answer in time", ScriptedResponse{.delay = std::chrono::milliseconds(1500)},
         QStringLiteral("WARN STT: temp token fetch error: ")},
        {"not JSON", ScriptedResponse::json("<html>"), QStringLiteral("WARN STT: temp token fetch error: ")},
        {"dropped", ScriptedResponse{.dropConnection = true},
         QStringLiteral("WARN STT: temp token fetch error: ")},
    };
    // Holds a slash, a space and a plus sign, which must arrive as %2F, %20 and %2B. An unescaped
    // plus could be read as a space.
    accessToken = QStringLiteral("acc/ess token+1");
    stt.setFinalMessages({fakes::FakeSttServer::results(QStringLiteral("relayed words"), true)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The relay keeps its list of upgrades across the cases, so each case counts from where
        // the last one ended.
        const int before = int(relay.upgrades().size());
        tokens.setFailure(c.failure);
        makeService(/*withWorker=*/true);
        // Passes a vocabulary on purpose: the relay's query must come out without key terms, and a
        // warning must be logged.
        StreamRecord &record = start({{QStringLiteral("Orvane")}});
        ASSERT_TRUE(waitUntil([&] { return relay.upgrades().size() == before + 1; }));
        EXPECT_TRUE(logger->entries.filter(c.logged).size() >= 1) << logger->entries.join('\n').toStdString();

        const auto &upgrade = relay.upgrades().last();
        EXPECT_EQ(upgrade.path, QStringLiteral("/transcribe"));
        EXPECT_EQ(upgrade.query.toStdString(),
                  (kDirectQuery + QStringLiteral("&token=acc%2Fess%20token%2B1")).toStdString());
        EXPECT_TRUE(upgrade.header("authorization").isEmpty());
        EXPECT_TRUE(logger->entries.contains(
            QStringLiteral("WARN STT: ignoring custom vocabulary for worker-backed streaming requests")));

        // The relay passes audio and results through unchanged.
        ASSERT_TRUE(
            waitUntil([&] { return logger->entries.filter("WebSocket connected (proxy)").size() >= 1; }));
        // Sent only after the log has shown the relay connection to be open.
        service->addAudioData("pcm-bytes");
        stop();
        EXPECT_EQ(record.results, QList<SttResult>({{QStringLiteral("relayed words"), true}}));
        EXPECT_TRUE(record.errors.isEmpty()) << record.errors.join('\n').toStdString();
        EXPECT_TRUE(record.done);
        // Looked up at the recognition server, behind the relay, so the audio has gone the whole
        // way.
        EXPECT_EQ(stt.connection(stt.connectionCount() - 1).audio, "pcm-bytes");
        // Called by hand to end the case. GoogleTest calls it again after the test, so the
        // fixture's version has to bear repeated calls.
        TearDown();
        // Three of the cases expect the same log text, so entries left from one could satisfy the
        // next.
        logger->entries.clear();
    }
}

TEST_F(SttConnectionTest, RelayRefusingTheAccessTokenEndsTheDictationAsExpiredSignIn)
{
    // No temporary token can be had, which forces the client onto the relay, where the account
    // token itself is checked.
    tokens.setFailure(ScriptedResponse{.status = 503});
    relay.requireAccessToken(QStringLiteral("fresh"));
    accessToken = QStringLiteral("stale");
    makeService(/*withWorker=*/true);
    StreamRecord &record = start();
    ASSERT_TRUE(waitUntil([&] { return record.done; }));
    // The refusal is reported as a request to sign in again, not as a general connection failure.
    EXPECT_EQ(record.errors, QStringList{QStringLiteral("Authentication expired. Please sign in again.")});
}

TEST_F(SttConnectionTest, DirectConnectionSendsVocabularyAsOneKeytermPerTerm)
{
    makeService(/*withWorker=*/true);
    start({{QStringLiteral("Orvane"), QStringLiteral("New York"), QStringLiteral("C++ & Qt")}});
    ASSERT_TRUE(waitForConnections(1));
    // Each term is a parameter of its own and is escaped separately, so the ampersand inside "C++
    // & Qt" does not start a new parameter.
    EXPECT_EQ(stt.connection(0).request.query,
              kDirectQuery + QStringLiteral("&keyterm=Orvane&keyterm=New%20York&keyterm=C%2B%2B%20%26%20Qt"));
    EXPECT_FALSE(stt.connection(0).request.query.contains(QStringLiteral("keywords")));
}

TEST_F(SttConnectionTest, TemporaryTokenIsReusedUntilTenSecondsBeforeItExpires)
{
    // A lifetime of 60 s less the margin of 10 s allows reuse for 50 s. At 49 s the first token
    // still serves; 2 s later, at 51 s, a second is fetched, and the last step reuses that one.
    tokens.setExpiresIn(60);
    makeService(/*withWorker=*/true);
    // (seconds moved forward before the dictation, token requests expected afterwards in total)
    const std::pair<int, int> steps[] = {{0, 1}, {0, 1}, {49, 1}, {2, 2}, {0, 2}};
    for (const auto &[advance, expectedRequests] : steps) {
        // Moves the test's clock only, so no real time passes.
        clock->advance(std::chrono::seconds(advance));
        const int connectionsBefore = stt.connectionCount();
        start();
        ASSERT_TRUE(waitForConnections(connectionsBefore + 1));
        stop();
        EXPECT_EQ(http.requestsTo(QStringLiteral("/stt-token")).size(), expectedRequests)
            << "after moving " << advance << " s";
        // Shows that a newly fetched token is really used, not merely requested.
        EXPECT_EQ(stt.connection(stt.connectionCount() - 1).request.header("authorization"),
                  "Bearer " + tokens.lastToken().toUtf8());
    }
}

// An assumed 110 s less the margin of 10 s gives 100 s of reuse. The two steps land on either side
// of that: 99 s keeps the token and 101 s fetches a new one.
TEST_F(SttConnectionTest, MissingLifetimeMeansOneHundredTenSeconds)
{
    tokens.setExpiresIn(std::nullopt);
    makeService(/*withWorker=*/true);
    start();
    ASSERT_TRUE(waitForConnections(1));
    stop();
    clock->advance(std::chrono::seconds(99));
    start();
    ASSERT_TRUE(waitForConnections(2));
    stop();
    EXPECT_EQ(http.requestsTo(QStringLiteral("/stt-token")).size(), 1);
    clock->advance(std::chrono::seconds(2)); // 101 s: inside the margin
    start();
    ASSERT_TRUE(waitForConnections(3));
    EXPECT_EQ(http.requestsTo(QStringLiteral("/stt-token")).size(), 2);
}

TEST_F(SttConnectionTest, RefusedUpgradeFailsTheDictationAndForgetsTheToken)
{
    // The token request succeeds, but the recognition server then refuses the connection with
    // status 401.
    stt.refuseUpgradesWith(401);
    makeService(/*withWorker=*/true);
    StreamRecord &record = start();
    ASSERT_TRUE(waitUntil([&] { return record.done; }));
    ASSERT_EQ(record.errors.size(), 1);
    EXPECT_TRUE(record.errors.first().startsWith(QStringLiteral("WebSocket connection failed: ")));
    EXPECT_TRUE(record.errors.first().contains(QStringLiteral("401"))) << record.errors.first().toStdString();
    EXPECT_TRUE(logger->entries.contains(QStringLiteral("ERROR STT: WebSocket connection FAILED")));

    // What happened before anyone listened stays readable on the stream.
    ASSERT_TRUE(streams.back()->isClosed());
    // The failure is stored on the stream as well as delivered, so a listener that comes late can
    // still learn why it closed.
    ASSERT_TRUE(streams.back()->failure().has_value());
    EXPECT_EQ(streams.back()->failure()->kind, SttFailureKind::failed);
    EXPECT_EQ(streams.back()->failure()->message, record.errors.first());

    // Zero switches the refusal off, so the next dictation can connect.
    stt.refuseUpgradesWith(0);
    start();
    ASSERT_TRUE(waitForConnections(1));
    // The clock has not moved, so the second request cannot come from expiry; the failed
    // connection must have discarded the token.
    EXPECT_EQ(http.requestsTo(QStringLiteral("/stt-token")).size(), 2)
        << "a failed connection drops the token";
}

TEST_F(SttConnectionTest, NeitherWorkerNorKeyEndsTheDictationWithAnErrorAndReportsIt)
{
    QStringList uncaught;
    // Collects errors that no caller handled. The handler refers to a local list, so it must not
    // stay installed beyond this test.
    UncaughtErrors::setHandler([&](std::exception_ptr error, const QString &, const QString &) {
        uncaught << describeException(error);
    });
    makeService(/*withWorker=*/false);
    StreamRecord &record = start();
    ASSERT_TRUE(waitUntil([&] { return record.done; }));
    UncaughtErrors::setHandler({});
    EXPECT_EQ(
        record.errors,
        QStringList{QStringLiteral(
            "WebSocket connection failed: Either workerUrl or apiKey must be provided for Deepgram STT")});
    // The same mistake shows twice: once to the listener as the stream's error, and once here as
    // an uncaught error.
    ASSERT_EQ(uncaught.size(), 1);
    EXPECT_TRUE(uncaught.first().contains(QStringLiteral("Either workerUrl or apiKey must be provided")));
    EXPECT_EQ(stt.connectionCount(), 0);
}

TEST_F(SttConnectionTest, WarmSocketIsAdoptedForTheSameAddressAndKeptAliveUntilThen)
{
    makeService(/*withWorker=*/true);
    warmUp();
    ASSERT_EQ(stt.connectionCount(), 1);
    EXPECT_TRUE(logger->entries.contains(QStringLiteral("INFO STT: WebSocket pre-connected (warm, direct)")));
    // Waits for two messages, to show that they repeat and are not sent just once on opening.
    ASSERT_TRUE(waitUntil([&] { return stt.connection(0).keepAlives >= 2; }));
    EXPECT_EQ(stt.connection(0).texts.first(), QStringLiteral("{\"type\":\"KeepAlive\"}"));

    service->addAudioData("early"); // not streaming yet: dropped
    start();
    // Added before the warm connection has been taken over, so it is held back and then sent
    // first. This is the one buffered chunk named in the log entry below.
    service->addAudioData("buffered");
    ASSERT_TRUE(waitUntil([&] { return stt.connection(0).audio == "buffered"; }));
    service->addAudioData("+live");
    ASSERT_TRUE(waitUntil([&] { return stt.connection(0).audio == "buffered+live"; }));
    EXPECT_EQ(stt.connectionCount(), 1);
    EXPECT_TRUE(logger->entries.contains(
        QStringLiteral("INFO STT: reusing pre-connected WebSocket — flushing 1 buffered chunks")));
    // Warming up fetched the token, and the dictation made no second request.
    EXPECT_EQ(http.requestsTo(QStringLiteral("/stt-token")).size(), 1);

    // No keep-alive on a dictation's connection: the audio keeps it busy.
    const int keepAlives = stt.connection(0).keepAlives;
    // Waits in real time, so the check has meaning only while the configured keep-alive interval
    // is well below 150 ms.
    spinFor(std::chrono::milliseconds(150));
    EXPECT_EQ(stt.connection(0).keepAlives, keepAlives);
}

// A warm connection can be used only if its address equals the one the dictation needs. The
// language is part of the query, and a relay has another address than the direct service, so
// either difference calls for a new connection.
TEST_F(SttConnectionTest, WarmSocketForAnotherAddressIsDiscarded)
{
    struct Case
    {
        const char *name;
        // No value lets the token request succeed, so that case warms up directly.
        std::optional<ScriptedResponse> tokenFailureAtWarmUp;
        QString language;
    };
    const Case cases[] = {
        {"other language", std::nullopt, QStringLiteral("de")},
        // Warmed through the relay while no token could be had; by the dictation one can, and the direct
        // address differs from the relay's.
        {"token became available", ScriptedResponse{.status = 500}, QStringLiteral("en")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tokens.setFailure(c.tokenFailureAtWarmUp);
        makeService(/*withWorker=*/true);
        const int before = stt.connectionCount();
        warmUp();
        ASSERT_TRUE(waitForConnections(before + 1));
        // From here a token can be had in both cases, so the dictation itself connects directly.
        tokens.setFailure(std::nullopt);
        start(std::nullopt, c.language);
        // Two more than before: the warm connection and its replacement. A connection warmed
        // through the relay counts too, because the relay connects onward to the same server.
        ASSERT_TRUE(waitForConnections(before + 2));
        EXPECT_TRUE(waitUntil([&] { return stt.connection(before).disconnected; }))
            << "the warm one is closed";
        EXPECT_FALSE(stt.connection(before + 1).disconnected);
        EXPECT_EQ(stt.connection(before + 1).request.path, QStringLiteral("/v1/listen"));
        TearDown();
    }
}

TEST_F(SttConnectionTest, WarmSocketClosedByTheServiceIsDiscardedAtTheNextKeepAlive)
{
    makeService(/*withWorker=*/false, kApiKey);
    warmUp();
    ASSERT_EQ(stt.connectionCount(), 1);
    // Code 1000 is a normal close, so the warm connection ends without any error to report.
    stt.closeConnection(0, 1000);
    // Leaves time for a keep-alive to come due, which is when the client finds the connection
    // closed and drops it.
    spinFor(std::chrono::milliseconds(120));
    start();
    ASSERT_TRUE(waitForConnections(2)) << "a fresh connection instead of the dead warm one";
    EXPECT_FALSE(logger->entries.filter(QStringLiteral("reusing pre-connected")).size() > 0);
}

// A connection that opens only after its dictation was stopped must neither carry audio nor reach the
// next dictation.
TEST_F(SttConnectionTest, ConnectionOpeningAfterStopIsClosedAndNeverReachesTheNextDictation)
{
    makeService(/*withWorker=*/false, kApiKey);
    // Holds each handshake open for 300 ms, long enough to stop the first dictation before its
    // connection is usable.
    stt.setHandshakeDelay(std::chrono::milliseconds(300));

    StreamRecord &first = start();
    service->addAudioData("first");
    // Counts upgrade requests that have arrived, not finished connections; none is finished at
    // this point.
    ASSERT_TRUE(waitUntil([&] { return stt.upgradeCount() == 1; })) << "the connection is under way";
    stop();
    EXPECT_TRUE(first.done);
    EXPECT_TRUE(first.results.isEmpty());
    EXPECT_TRUE(logger->entries.contains(QStringLiteral(
        "INFO STT: stopStreaming (isStreaming=true, wsReady=false, chunks=0, buffered=1, bytes=0)")));

    // Begins while the first handshake may still be pending, so the first connection can open in
    // the middle of the second dictation.
    StreamRecord &second = start();
    service->addAudioData("second");
    ASSERT_TRUE(waitForConnections(2));
    // Tell the two apart by what they carried.
    ASSERT_TRUE(waitUntil(
        [&] { return stt.connection(0).audio == "second" || stt.connection(1).audio == "second"; }));
    // The two may open in either order. If connection 0 carried "second", its audio is not empty,
    // so late is 1 and live is 0.
    const int late = stt.connection(0).audio.isEmpty() ? 0 : 1;
    const int live = 1 - late;
    EXPECT_TRUE(waitUntil([&] { return stt.connection(late).disconnected; }));
    EXPECT_TRUE(stt.connection(late).audio.isEmpty());
    // No dictation belongs to this connection any more, so it is closed without the message that
    // ends an audio stream.
    EXPECT_FALSE(stt.connection(late).closeStreamReceived);
    EXPECT_EQ(stt.connection(live).audio, "second");
    EXPECT_TRUE(logger->entries.contains(
        QStringLiteral("INFO STT: WebSocket opened after its dictation ended — closing it")));

    // A result sent on the live connection must reach the second dictation and leave the first
    // one's list empty.
    stt.send(live, fakes::FakeSttServer::results(QStringLiteral("second words"), true));
    ASSERT_TRUE(waitUntil([&] { return !second.results.isEmpty(); }));
    EXPECT_TRUE(first.results.isEmpty());
    EXPECT_FALSE(second.done);
}

// The production path: wss:// with certificate checks. The fake's certificate is made for this test
// and trusted only by this client.
TEST_F(SttConnectionTest, ConnectsOverTlsWhenTheCertificateIsTrusted)
{
    QTemporaryDir dir;
    QProcess openssl;
    // Makes a self-signed certificate valid for one day. The address is also entered as an
    // alternative name of type IP, because the client connects by address and the certificate has
    // to match it.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", dir.filePath("key.pem"), "-out",
                   dir.filePath("cert.pem")});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    QFile certFile(dir.filePath("cert.pem"));
    QFile keyFile(dir.filePath("key.pem"));
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate certificate(certFile.readAll(), QSsl::Pem);
    const QSslKey key(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);

    // A separate server, because the TLS settings are handed over when it starts.
    fakes::FakeSttServer secureStt;
    QSslConfiguration serverTls = QSslConfiguration::defaultConfiguration();
    serverTls.setLocalCertificate(certificate);
    serverTls.setPrivateKey(key);
    secureStt.start(serverTls);
    ASSERT_TRUE(secureStt.origin().startsWith(QStringLiteral("wss://")));
    secureStt.acceptApiKey(kApiKey);
    secureStt.setFinalMessages({fakes::FakeSttServer::results(QStringLiteral("over tls"), true)});

    // Used twice, since each half of the test needs a new client. Without a worker address the
    // client connects directly with the key.
    auto makeSecureService = [&] {
        service = std::make_unique<DeepgramSttService>(
            DeepgramSttService::Options{.apiKey = kApiKey,
                                        .logger = logger,
                                        .serviceUrl = secureStt.origin(),
                                        .clock = clock,
                                        .timeouts = kFastTimeouts});
    };

    // Untrusted: the system's trust store does not know the certificate, so the connection fails.
    makeSecureService();
    StreamRecord &refused = start();
    ASSERT_TRUE(waitUntil([&] { return refused.done; }));
    EXPECT_EQ(refused.errors.size(), 1);
    // The client breaks off during the TLS handshake, so no WebSocket connection is ever counted.
    EXPECT_EQ(secureStt.connectionCount(), 0);
    TearDown();

    makeSecureService();
    QSslConfiguration clientTls = QSslConfiguration::defaultConfiguration();
    // Replaces the list of authorities for this client alone. A self-signed certificate is its own
    // issuer, so listing it is enough.
    clientTls.setCaCertificates({certificate});
    // Has to come before the dictation starts, because that is when the connection is opened.
    service->setSslConfiguration(clientTls);
    StreamRecord &trusted = start();
    ASSERT_TRUE(waitUntil([&] { return secureStt.connectionCount() == 1; }));
    ASSERT_TRUE(
        waitUntil([&] { return logger->entries.filter("WebSocket connected (direct)").size() == 1; }));
    service->addAudioData("tls-audio");
    stop();
    // Audio and result both passed over the encrypted connection, so the test covers more than the
    // handshake.
    EXPECT_EQ(secureStt.connection(0).audio, "tls-audio");
    EXPECT_EQ(trusted.results, QList<SttResult>({{QStringLiteral("over tls"), true}}));
    EXPECT_TRUE(trusted.errors.isEmpty()) << trusted.errors.join('\n').toStdString();
}

} // namespace
} // namespace orvane::test
