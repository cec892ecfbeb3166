// Reading sway's loaded configuration over its IPC socket: against a fake i3-ipc server on a local
// socket for each way an answer can go wrong, and against the real sway of the test environment when
// there is one.
#include "platform/wayland/i3_ipc_frame.h"
#include "platform/wayland/sway_config_reader.h"
#include "support/await_task.h"
#include "support/recording_logger.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// The value carries a dollar sign, a quoted-looking option and two line ends, so the comparison
// with it shows that the text survives the JSON round trip unchanged, down to the last newline.
const QString kConfig = QStringLiteral("set $mod Mod4\nbindsym --release $mod+Shift+a exec orvane stop\n");

// Bytes in the machine's own order, written out here rather than with the frame class under test.
QByteArray native(quint32 value)
{
    // Four bytes for a quint32, copied as they lie in memory, because i3-ipc headers use the
    // host's byte order and not a fixed one.
    QByteArray bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// The header is 14 bytes: the 6-byte magic, the payload length and the type. A case that passes
// announced makes the length disagree with what follows; otherwise it is the real payload size, so
// a frame with no payload is 14 bytes announcing 0.
QByteArray frame(quint32 type, const QByteArray &payload, std::optional<quint32> announced = std::nullopt)
{
    return QByteArray("i3-ipc") + native(announced.value_or(payload.size())) + native(type) + payload;
}

// A local socket that answers each connection's first request as the test says; it keeps what it got.
class FakeI3IpcServer final
{
public:
    using Reply = std::function<void(QLocalSocket &client)>;

    explicit FakeI3IpcServer(Reply reply)
        : reply_(std::move(reply))
    {
        // The socket file lives in the temporary folder, which is declared before the server and
        // so outlives it.
        EXPECT_TRUE(server_.listen(dir_.filePath(QStringLiteral("sway-ipc.sock"))));
        QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
            QLocalSocket *client = server_.nextPendingConnection();
            QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] {
                // A request may arrive in several reads, so the bytes pile up and the reply waits
                // until at least a full header is there.
                received += client->readAll();
                if (received.size() >= I3IpcFrame::kHeaderSize && !replied_) {
                    // Set before replying, so a further read cannot start a second reply. The flag
                    // and the received bytes belong to the server object, which is why the tests
                    // build a fresh one for each case.
                    replied_ = true;
                    reply_(*client);
                }
            });
        });
    }

    QString path() const { return server_.fullServerName(); }

    QByteArray received;

private:
    QTemporaryDir dir_;
    QLocalServer server_;
    Reply reply_;
    bool replied_ = false;
};

struct AnswerCase
{
    const char *what;
    FakeI3IpcServer::Reply reply;
    // What the one warning says went wrong; none when the configuration comes back.
    std::optional<QString> failure;
};

TEST(SwayConfigReaderTest, ReadsTheConfigurationOrLogsOnceWhyNot)
{
    const QByteArray good = frame(9, QJsonDocument(QJsonObject{{"config", kConfig}}).toJson());
    const std::vector<AnswerCase> cases{
        {"a whole answer", [good](QLocalSocket &client) { client.write(good); }, std::nullopt},
        {"an answer in pieces, then closed",
         [good](QLocalSocket &client) {
             // Five bytes end inside the 6-byte magic, so the first piece is too short even to
             // recognise. The flush and the 20 ms pause keep the two writes from arriving as one.
             client.write(good.left(5));
             client.flush();
             // The timer is tied to the client, so it does not fire on a socket that is already
             // gone, and it holds its own copy of the answer because the reply function has
             // returned by then.
             QTimer::singleShot(20ms, &client, [&client, good] {
                 client.write(good.mid(5));
                 // Pending bytes are still sent before the connection closes, so the reader gets
                 // the whole answer together with the hang-up and must prefer the answer.
                 client.disconnectFromServer();
             });
         },
         std::nullopt},
        {"no answer within the bound", [](QLocalSocket &) {}, "no whole answer within 300 ms (0 bytes came)"},
        {"garbage", [](QLocalSocket &client) { client.write("HTTP/1.1 400 Bad Request\r\n\r\n"); },
         "the answer does not start with i3-ipc's magic"},
        {"closed early",
         [](QLocalSocket &client) {
             // The header promises 100 bytes but only 16 follow: 14 + 16 gives the 30 bytes named
             // in the expected cause.
             client.write(frame(9, "{\"config\": \"bind", 100));
             client.disconnectFromServer();
         },
         "the connection closed after 30 bytes of the answer"},
        {"the answer of another message",
         [](QLocalSocket &client) { client.write(frame(0, "[{\"success\": true}]")); },
         "a header of type 0 announcing 19 bytes"},
        {"a length past any configuration",
         [](QLocalSocket &client) { client.write(frame(9, "{}", 0xFFFFFFF0)); },
         "a header of type 9 announcing 4294967280 bytes"},
        {"not GET_CONFIG's object",
         [](QLocalSocket &client) { client.write(frame(9, "{\"success\": false}")); },
         "the answer is not GET_CONFIG's JSON object"},
        {"not JSON", [](QLocalSocket &client) { client.write(frame(9, "config")); },
         "the answer is not GET_CONFIG's JSON object"},
    };
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.what);
        FakeI3IpcServer server(c.reply);
        const auto logger = std::make_shared<test::RecordingLogger>();
        // The 300 ms bound is quoted in the expected text of the silent case, outlasts the 20 ms
        // pause of the split answer, and stays far below the 5 s the test itself waits.
        SwayConfigReader reader(server.path(), logger, 300ms);

        const std::optional<QString> config = test::awaitTask(reader.loadedConfig(), 5s);

        // Holds for the failing cases too: the request is sent exactly once, since a repeat would
        // be appended to these bytes.
        EXPECT_EQ(server.received, frame(9, {})) << "GET_CONFIG with no payload";
        if (!c.failure) {
            EXPECT_EQ(config, kConfig);
            EXPECT_TRUE(logger->entries.isEmpty()) << logger->entries.join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(config, std::nullopt);
        // The path is part of the warning, and comparing the whole list also rules out a second
        // warning.
        EXPECT_EQ(logger->withLevel("WARN"),
                  QStringList{"WARN Could not read sway's configuration over " + server.path()});
        // The cause is the entry right after the warning; value() gives an empty string when there
        // is none, so the check fails instead of crashing.
        EXPECT_EQ(logger->entries.value(1), "  cause: " + *c.failure);
    }
}

TEST(SwayConfigReaderTest, NoSocketIsNoAnswer)
{
    // The folder exists but nothing listens in it, so connecting fails at once and no time bound
    // is needed.
    const QTemporaryDir dir;
    const auto logger = std::make_shared<test::RecordingLogger>();
    SwayConfigReader reader(dir.filePath(QStringLiteral("gone.sock")), logger);

    EXPECT_EQ(test::awaitTask(reader.loadedConfig()), std::nullopt);
    ASSERT_EQ(logger->withLevel("WARN").size(), 1);
    // Only the prefix is compared, because the rest is the socket error's own wording.
    EXPECT_TRUE(logger->entries.value(1).startsWith("  cause: no connection: "))
        << logger->entries.value(1).toStdString();
}

// The headless sway of scripts/with-test-env, when it runs one: what it answers is what sway's own client
// reads.
TEST(SwayConfigReaderTest, ReadsTheConfigurationOfARealSway)
{
    const QString socket = qEnvironmentVariable("ORVANE_TEST_SWAYSOCK");
    if (socket.isEmpty())
        GTEST_SKIP() << "no sway in this test environment (ORVANE_TEST_SWAYSOCK is not set)";
    const auto logger = std::make_shared<test::RecordingLogger>();
    SwayConfigReader reader(socket, logger);

    const std::optional<QString> config = test::awaitTask(reader.loadedConfig());

    ASSERT_TRUE(config.has_value()) << logger->entries.join('\n').toStdString();
    const QString swaymsg = QStandardPaths::findExecutable(QStringLiteral("swaymsg"));
    if (swaymsg.isEmpty()) {
        // Without swaymsg there is nothing to compare with, so a non-empty text has to do.
        EXPECT_FALSE(config->isEmpty());
        return;
    }
    QProcess client;
    // Raw output keeps the reply as JSON, from which the same "config" field can be taken as the
    // reader takes it.
    client.start(swaymsg,
                 {QStringLiteral("-s"), socket, QStringLiteral("-t"), QStringLiteral("get_config"),
                  QStringLiteral("-r")});
    ASSERT_TRUE(client.waitForFinished(5000));
    EXPECT_EQ(*config,
              QJsonDocument::fromJson(client.readAllStandardOutput()).object().value("config").toString());
}

} // namespace
} // namespace orvane
