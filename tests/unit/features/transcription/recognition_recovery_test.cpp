// What a dictation does when recognition fails: a failure is never lost, even one that happened before
// the session listened; the user sees the right message; an English dictation's audio is recognised
// again offline; otherwise the words shown (the latest guess included) are kept in a note.
#include "fakes/fake_stt_server.h"
#include "services/stt/deepgram_stt_service.h"
#include "services/stt/local/local_stt_service.h"
#include "unit/features/transcription/session_test_fixture.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;
using fakes::FakeSttServer;

// The fixture's one session runs both cases, so the second pass also shows that a dictation can be
// started again from the error state.
TEST_F(SessionTest, AFailureBeforeTheSessionListensStillEndsTheDictation)
{
    // The stream fails while the session is still capturing the application in front and showing the
    // panel; each kind of failure reaches the user with its own words.
    struct Case
    {
        SttFailureKind kind;
        TranscriptionError shown;
    };
    for (const Case &c :
         {Case{SttFailureKind::failed, TranscriptionError::transcriptionFailed()},
          Case{SttFailureKind::authenticationExpired, TranscriptionError::authenticationExpired()}}) {
        SCOPED_TRACE(c.shown.userMessage.toStdString());
        // Set before start() because the failure has to come out of the recognizer's own start,
        // and set again in each pass with that pass's kind. The message is the same for both, so
        // only the kind can decide which error is shown.
        stt->failOnStart = SttFailure{.kind = c.kind, .message = QStringLiteral("connection refused")};
        start(DictationMode::raw);
        ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::error; }));
        EXPECT_EQ(state().error, c.shown);
        EXPECT_TRUE(panelCallsEndWith(QStringLiteral("dismissOverlay")));
        EXPECT_FALSE(awaitTask(recorder->isRecording()));
        // A stop finds nothing to wait for.
        stop();
        // This warning is logged when a stop gives up waiting for a result stream that never ends,
        // so its absence shows that the stop did not wait for the stream that had already failed.
        EXPECT_FALSE(logger->entries.contains(
            QStringLiteral("WARN Notifier: STT subscription done timeout — forcing cancel")));
        EXPECT_EQ(state().status, AppStatus::error);
    }
}

TEST_F(SessionTest, ADroppedConnectionKeepsTheLatestGuessShown)
{
    // The default fixture has no offline engine, so keeping the words in a note is the only way
    // left to save them.
    start(DictationMode::raw);
    stt->say(QStringLiteral("please send"));
    stt->say(QStringLiteral("the quarterly"), false);
    stt->fail(QStringLiteral("Deepgram connection closed: code=1011 reason=internal"));
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::error; }));

    // The final "please send" and the interim "the quarterly" are joined by one space. The interim
    // words count too, although the recognizer never confirmed them.
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("please send the quarterly")});
    EXPECT_TRUE(state().savedAsNote);
    EXPECT_EQ(state().error, TranscriptionError::transcriptionFailed());
}

// The offline recognizer as the only engine, with a model that is not there.
class MissingOfflineModelTest : public SessionTest
{
protected:
    // The local service takes the place of the scripted recognizer and no offline engine is given,
    // so nothing can stand in for it. It gets a logger of its own, which keeps its lines out of
    // errors().
    MissingOfflineModelTest()
        : SessionTest(Engines{.primary = std::make_shared<LocalSttService>(LocalSttService::Options{
                                  .logger = std::make_shared<RecordingLogger>(),
                                  .modelDir = QStringLiteral("/nonexistent/orvane-model")})})
    {
    }
};

TEST_F(MissingOfflineModelTest, AModelThatCannotBeLoadedEndsTheDictationInError)
{
    start(DictationMode::raw);
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::error; }, 5s));
    EXPECT_EQ(state().error, TranscriptionError::transcriptionFailed());
    EXPECT_TRUE(panelCallsEndWith(QStringLiteral("dismissOverlay")));
    EXPECT_FALSE(awaitTask(recorder->isRecording()));
    // A model that cannot be loaded is reported through the same path as a broken stream, with the
    // same log line as a lost connection.
    EXPECT_TRUE(errors().contains(QStringLiteral("ERROR Notifier: STT stream error")));
}

// The real streaming client against the fake service on 127.0.0.1, and a scripted offline engine that
// "recognises" the replayed audio.
struct CloudParts
{
    // The parts are held by shared pointers, so copying or moving this struct leaves the session
    // and the test looking at the same server, log and engines.
    std::shared_ptr<FakeSttServer> server = std::make_shared<FakeSttServer>();
    std::shared_ptr<RecordingLogger> clientLog = std::make_shared<RecordingLogger>();
    std::shared_ptr<fakes::ScriptedSttService> offline = std::make_shared<fakes::ScriptedSttService>();
    std::shared_ptr<DeepgramSttService> client;

    CloudParts()
    {
        server->acceptApiKey(QStringLiteral("key"));
        // The server is started before the client is built, because the client's options take the
        // address from origin().
        server->start();
        // The token getter yields nothing, which leaves the API key accepted above as the only
        // credential. The close bounds are 300 ms or less, so a server that stalls uses up little
        // of the 5 s the test waits for an outcome.
        client = std::make_shared<DeepgramSttService>(DeepgramSttService::Options{
            .apiKey = QStringLiteral("key"),
            .accessTokenGetter = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
            .logger = clientLog,
            .serviceUrl = server->origin(),
            .clock = std::make_shared<FakeClock>(),
            .timeouts = {.tokenRequest = 400ms,
                         .connect = 2000ms,
                         .closeAfterEndOfStream = 300ms,
                         .closeAtStop = 300ms,
                         .closeAtTeardown = 200ms,
                         .keepAliveInterval = 8000ms},
        });
        // These words differ from the guess the cloud shows, so the delivered text tells which
        // engine it came from.
        offline->lateResults = {{QStringLiteral("offline words"), true}};
    }
};

// The kinds differ in when they strike: refused comes before any connection, so no guess can be
// shown; dropped and authExpired come after a guess, during recording; stalled shows only at the
// stop, when the server leaves the closing request unanswered.
enum class CloudFailure { refused, dropped, authExpired, stalled };

struct CloudFailureCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    CloudFailure failure;
    QString language;
    // English: delivered from the offline engine. Otherwise: this error, and the words shown kept.
    bool recognisedOffline;
    // Checked only when recognisedOffline is false, as are the kept words; the English cases leave
    // both empty.
    TranscriptionError error;
    QStringList keptWords;
};

class CloudFailureTest
    : public SessionTest
    , public ::testing::WithParamInterface<CloudFailureCase>
{
protected:
    // The base class is constructed before the member `cloud`, yet it needs the engines. The parts
    // are therefore built first as an argument, lent to the base and then moved into the member.
    CloudFailureTest()
        : CloudFailureTest(CloudParts())
    {
    }
    explicit CloudFailureTest(CloudParts parts)
        : SessionTest(Engines{.primary = parts.client, .offline = parts.offline})
        , cloud(std::move(parts))
    {
    }
    // This body runs before the members and the base are destroyed, so the client's log is still
    // there and is printed ahead of the session's log.
    ~CloudFailureTest() override
    {
        if (HasFailure())
            std::cerr << "client log:\n" << cloud.clientLog->entries.join('\n').toStdString() << std::endl;
    }

    // Waits until the service has the connection and shows the user a guess.
    void showGuess(const QString &words)
    {
        // send(0) addresses the first connection, which therefore has to exist. The second wait
        // makes sure the guess is in the state before the caller breaks the connection.
        ASSERT_TRUE(waitUntil([&] { return cloud.server->connectionCount() == 1; }));
        cloud.server->send(0, FakeSttServer::results(words, false));
        ASSERT_TRUE(waitUntil([&] { return state().partialText == words; }));
    }

    CloudParts cloud;
};

TEST_P(CloudFailureTest, TheWordsAreRecognisedOfflineOrKept)
{
    const CloudFailureCase &c = GetParam();
    const QString guess = QStringLiteral("please send the quarterly");
    setLanguage(c.language);
    // The server's behaviour is set before start(), since the client may connect as soon as the
    // dictation begins.
    if (c.failure == CloudFailure::refused)
        cloud.server->refuseUpgradesWith(401);
    if (c.failure == CloudFailure::stalled)
        cloud.server->setOnCloseStream(FakeSttServer::OnCloseStream::stall);

    start(DictationMode::raw);
    QByteArray spoken;
    for (int i = 0; i < 3; ++i) {
        // Three chunks of 3200 bytes, filled with 'a', 'b' and 'c', make 9600 bytes in which a
        // lost, repeated or reordered chunk would show.
        const QByteArray chunk(3200, char('a' + i));
        spoken += chunk;
        mic->push(chunk);
    }
    switch (c.failure) {
    case CloudFailure::refused:
        ASSERT_TRUE(waitUntil([&] { return cloud.server->upgradeCount() == 1; }));
        break;
    case CloudFailure::dropped:
        showGuess(guess);
        cloud.server->drop(0);
        break;
    case CloudFailure::authExpired:
        showGuess(guess);
        // The close code matters for the outcome: in German this case ends in
        // authenticationExpired, while a plain drop ends in transcriptionFailed.
        cloud.server->closeConnection(0, 4401, QStringLiteral("token expired"));
        break;
    case CloudFailure::stalled: showGuess(guess); break;
    }
    // Gives a failure that has already happened time to reach the session, so the stop meets a
    // dictation that is failing or has failed. The stalled case fails only during the stop.
    spinFor(50ms);
    stop();
    ASSERT_TRUE(waitUntil(
        [&] { return state().status == AppStatus::idle || state().status == AppStatus::error; }, 5s));

    if (c.recognisedOffline) {
        EXPECT_EQ(state().status, AppStatus::idle);
        EXPECT_EQ(state().finalText, QStringLiteral("offline words"));
        EXPECT_TRUE(state().recognisedOffline);
        EXPECT_EQ(runner->pastedTexts, QStringList{QStringLiteral("offline words")});
        ASSERT_EQ(cloud.offline->starts.size(), 1);
        // The offline engine is asked for "en" in every English case, also in dropped_en, where
        // the dictation's language is "en-US".
        EXPECT_EQ(cloud.offline->starts[0].language, QStringLiteral("en"));
        EXPECT_EQ(cloud.offline->audio, spoken) << "every recorded chunk is recognised again";
        EXPECT_TRUE(runner->statuses().contains(QStringLiteral("⏳ Recognising offline...")));
        EXPECT_TRUE(noteTexts().isEmpty());
    } else {
        EXPECT_EQ(state().status, AppStatus::error);
        EXPECT_EQ(state().error, c.error);
        // The offline engine is present here as well; it is the language that keeps it from being
        // asked.
        EXPECT_TRUE(cloud.offline->starts.isEmpty());
        EXPECT_FALSE(runner->methods().contains(QStringLiteral("restoreAndPaste")));
        EXPECT_EQ(noteTexts(), c.keptWords);
    }
    EXPECT_TRUE(panelCallsEndWith(c.recognisedOffline ? QStringLiteral("restoreAndPaste")
                                                      : QStringLiteral("dismissOverlay")));
}

// Must stay equal to `guess` in the test body, which is what the server sends. The refused German
// case expects no note, because no words were ever shown.
const QStringList kGuessKept{QStringLiteral("please send the quarterly")};

INSTANTIATE_TEST_SUITE_P(
    Failures, CloudFailureTest,
    ::testing::Values(
        CloudFailureCase{"refused_en", CloudFailure::refused, "en", true, {}, {}},
        CloudFailureCase{"dropped_en", CloudFailure::dropped, "en-US", true, {}, {}},
        CloudFailureCase{"auth_expired_en", CloudFailure::authExpired, "en", true, {}, {}},
        CloudFailureCase{"stalled_en", CloudFailure::stalled, "en", true, {}, {}},
        CloudFailureCase{
            "refused_de", CloudFailure::refused, "de", false, TranscriptionError::transcriptionFailed(), {}},
        CloudFailureCase{"dropped_de", CloudFailure::dropped, "de", false,
                         TranscriptionError::transcriptionFailed(), kGuessKept},
        CloudFailureCase{"auth_expired_de", CloudFailure::authExpired, "de", false,
                         TranscriptionError::authenticationExpired(), kGuessKept},
        CloudFailureCase{"stalled_de", CloudFailure::stalled, "de", false,
                         TranscriptionError::transcriptionFailed(), kGuessKept}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::test
