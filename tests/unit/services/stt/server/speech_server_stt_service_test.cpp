// The speech server engine against a fake OpenAI-compatible server on 127.0.0.1: the whole recording
// goes out once at the stop as a multipart WAV upload, and every way the exchange can fail ends the
// stream with an error, never with a result.
#include "services/audio/wav_file.h"
#include "services/stt/server/speech_server_stt_service.h"

#include "fakes/fake_speech_server.h"
#include "support/await_task.h"
#include "support/recording_logger.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace std::chrono_literals;
using fakes::FakeSpeechServer;
using fakes::FormPart;
using fakes::ScriptedResponse;

// Everything one result stream delivered, in order.
struct Delivered
{
    QStringList finals;
    QStringList errors;
    bool done = false;

    void listenTo(SttResultStream &stream)
    {
        QObject::connect(&stream, &SttResultStream::result, &stream, [this](const SttResult &result) {
            ASSERT_TRUE(result.isFinal);
            finals << result.transcript;
        });
        QObject::connect(&stream, &SttResultStream::error, &stream,
                         [this](const QString &e) { errors << e; });
        QObject::connect(&stream, &SttResultStream::done, &stream, [this] { done = true; });
    }
};

// Audio whose bytes differ from chunk to chunk, so a reordered or cut upload shows.
QByteArray chunk(int index)
{
    return QByteArray(3200, char('a' + index));
}

std::optional<FormPart> part(const QList<FormPart> &parts, const QByteArray &name)
{
    for (const FormPart &candidate : parts) {
        if (candidate.name == name)
            return candidate;
    }
    return std::nullopt;
}

class SpeechServerSttServiceTest : public ::testing::Test
{
protected:
    SpeechServerSttService &make(SpeechServerSttService::Options options = {})
    {
        if (options.server.origin.isEmpty())
            options.server.origin = server.origin();
        if (options.server.model.isEmpty())
            options.server.model = QStringLiteral("whisper-large-v3");
        options.logger = logger;
        service = std::make_unique<SpeechServerSttService>(std::move(options));
        return *service;
    }

    // One dictation of `audio`; what its stream delivered once the stop returned.
    Delivered dictate(const QList<QByteArray> &audio, const QString &language = QStringLiteral("en-US"))
    {
        Delivered delivered;
        const auto stream = service->startStreaming(QStringList{QStringLiteral("Orvane")}, language);
        delivered.listenTo(*stream);
        for (const QByteArray &piece : audio)
            service->addAudioData(piece);
        EXPECT_EQ(runToEnd(service->stopStreaming(), 20s), std::nullopt);
        return delivered;
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "log:\n" << logger->entries.join('\n').toStdString() << std::endl;
    }

    FakeSpeechServer server;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::unique_ptr<SpeechServerSttService> service;
};

TEST_F(SpeechServerSttServiceTest, SendsTheWholeRecordingOnceAtTheStopAsAMultipartWavUpload)
{
    struct Case
    {
        const char *key;
        QByteArray authorization;
    };
    const Case cases[] = {{"sk-local-123", "Bearer sk-local-123"}, {"", QByteArray()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        FakeSpeechServer own; // each case counts the requests of its own server
        make({.server = {.origin = own.origin(), .key = QString::fromLatin1(c.key)}});
        const auto stream = service->startStreaming(std::nullopt, QStringLiteral("en-US"));
        Delivered delivered;
        delivered.listenTo(*stream);
        const QByteArray audio = chunk(0) + chunk(1) + chunk(2);
        for (int i = 0; i < 3; ++i)
            service->addAudioData(chunk(i));
        // Nothing leaves while the user speaks.
        spinFor(100ms);
        EXPECT_TRUE(own.requests().isEmpty());
        EXPECT_FALSE(service->deliversWordsWhileRecording());

        ASSERT_EQ(runToEnd(service->stopStreaming(), 20s), std::nullopt);
        ASSERT_EQ(own.requests().size(), 1);
        const fakes::RecordedRequest request = own.requests().first();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("authorization"), c.authorization);
        EXPECT_TRUE(request.header("content-type").startsWith("multipart/form-data; boundary="));

        const QList<FormPart> parts = FakeSpeechServer::formParts(request);
        ASSERT_FALSE(parts.isEmpty()) << request.body.left(400).toStdString();
        EXPECT_EQ(part(parts, "model").value_or(FormPart{}).body, "whisper-large-v3");
        EXPECT_EQ(part(parts, "response_format").value_or(FormPart{}).body, "json");
        // The base language, as such servers name it.
        EXPECT_EQ(part(parts, "language").value_or(FormPart{}).body, "en");
        const std::optional<FormPart> file = part(parts, "file");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->filename, "dictation.wav");
        EXPECT_EQ(file->contentType, "audio/wav");
        const WavFile::Pcm decoded = WavFile::decode(file->body);
        EXPECT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
        EXPECT_EQ(decoded.samples, audio);

        EXPECT_EQ(delivered.finals, QStringList{QStringLiteral("hello from the server")});
        EXPECT_TRUE(delivered.errors.isEmpty());
        EXPECT_TRUE(delivered.done);
        if (*c.key) {
            EXPECT_FALSE(logger->entries.join('\n').contains(QLatin1String(c.key)));
        }
        service.reset();
    }
}

TEST_F(SpeechServerSttServiceTest, EveryFailedExchangeEndsTheStreamWithAnErrorAndNoWords)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();

    struct Case
    {
        const char *what;
        std::optional<ScriptedResponse> response;
        QString origin;
        QString expectedError;
    };
    const Case cases[] = {
        {"key refused",
         ScriptedResponse::json(R"({"error":{"message":"invalid key"}})", 401),
         {},
         QStringLiteral("HTTP 401: invalid key")},
        {"server error",
         ScriptedResponse::json(R"({"error":"model not loaded"})", 500),
         {},
         QStringLiteral("HTTP 500: model not loaded")},
        {"no text in the answer",
         ScriptedResponse::json(R"({"segments":[]})"),
         {},
         QStringLiteral("the answer holds no \"text\"")},
        {"not JSON",
         ScriptedResponse{.body = "<html>hello</html>"},
         {},
         QStringLiteral("the answer holds no \"text\"")},
        {"dropped", ScriptedResponse{.dropConnection = true}, {}, QString()},
        {"answer too late",
         ScriptedResponse{.body = R"({"text":"late"})", .delay = 3s},
         {},
         QStringLiteral("no answer within 500 ms")},
        {"nobody listening", std::nullopt, nobody, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.response)
            server.answerWith(*c.response);
        SpeechServerSttService::Options options;
        options.server.origin = c.origin;
        options.server.key = QStringLiteral("sk-secret-key");
        options.server.timeouts.answer = 500ms;
        make(options);
        const Delivered delivered = dictate({chunk(0), chunk(1)});

        EXPECT_TRUE(delivered.finals.isEmpty());
        ASSERT_EQ(delivered.errors.size(), 1);
        EXPECT_TRUE(delivered.errors.first().contains(c.expectedError))
            << delivered.errors.first().toStdString();
        EXPECT_TRUE(delivered.done);
        EXPECT_FALSE(logger->entries.join('\n').contains(QStringLiteral("sk-secret-key")));
    }
}

TEST_F(SpeechServerSttServiceTest, ARecordingPastTheCapFailsAtOnceAndNothingIsSent)
{
    make({.maxAudioBytes = 6400});
    const auto stream = service->startStreaming(std::nullopt, QStringLiteral("en"));
    Delivered delivered;
    delivered.listenTo(*stream);
    service->addAudioData(chunk(0));
    service->addAudioData(chunk(1));
    EXPECT_TRUE(delivered.errors.isEmpty());
    service->addAudioData(chunk(2));
    // Said while the user still speaks, not after they finished.
    ASSERT_EQ(delivered.errors.size(), 1);
    EXPECT_EQ(stream->failure().value_or(SttFailure{}).kind, SttFailureKind::tooLong);
    service->addAudioData(chunk(3));

    ASSERT_EQ(runToEnd(service->stopStreaming()), std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(delivered.errors.size(), 1);
    EXPECT_TRUE(delivered.done);
}

TEST_F(SpeechServerSttServiceTest, SilenceOrAnEmptyAnswerGivesNoWordsAndNoError)
{
    make();
    // Nothing recorded: nothing is sent.
    Delivered delivered = dictate({});
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(delivered.finals.isEmpty());
    EXPECT_TRUE(delivered.errors.isEmpty());
    EXPECT_TRUE(delivered.done);

    // The server heard nothing; a language that names no one language is left to the server.
    server.answerText(QStringLiteral("  "));
    delivered = dictate({chunk(0)}, QStringLiteral("multi"));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_FALSE(part(FakeSpeechServer::formParts(server.requests().first()), "language"));
    EXPECT_TRUE(delivered.finals.isEmpty());
    EXPECT_TRUE(delivered.errors.isEmpty());
    EXPECT_TRUE(delivered.done);
}

} // namespace
} // namespace orvane::test
