// Faults injected into whole dictations, one row each: the recognition service, its token route, the
// language model, the paste, the preference store and the log file fail in the ways they do in the
// field. Each row makes one dictation through the real parts (the virtual microphone, the recorder, the
// streaming client, the gateway client, the stores in a temporary folder, the paste channel to a runner
// end that records what it is asked) with the fault in place, then checks that no word recognised before
// the fault is lost, that the user was told one thing in their words, and that the next dictation in the
// same session works once the fault is gone.
#include "core/channels/binary_messenger_provider.h"
#include "core/providers/core_providers.h"
#include "core/storage/preference_store.h"
#include "fakes/fake_chat_gateway.h"
#include "fakes/fake_http_server.h"
#include "fakes/fake_stt_server.h"
#include "fakes/fake_stt_token_route.h"
#include "fakes/runner/recording_paste_runner.h"
#include "features/history/state/history_providers.h"
#include "features/notes/state/notes_providers.h"
#include "features/settings/state/settings_providers.h"
#include "features/transcription/state/transcription_providers.h"
#include "preference_write_payload.h"
#include "services/llm/claude_haiku_llm_service.h"
#include "services/llm/llm_providers.h"
#include "services/stt/deepgram_stt_service.h"
#include "services/stt/stt_service_provider.h"
#include "support/await_task.h"
#include "support/recording_logger.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <iostream>

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

// What the service recognises of every dictation: the first words while the user speaks, the last ones
// only after the end of the stream.
const QString kFirstWords = QStringLiteral("hello team");
const QString kLastWords = QStringLiteral("the build is green");
const QString kSpoken = kFirstWords + QLatin1Char(' ') + kLastWords;
const QString kCleanedUp = QStringLiteral("Hello team, the build is green.");

// The waits of the streaming client and the gateway client, shortened from the field's so that a row
// that waits one out takes a second, not half a minute; the app gives the same options their field values.
DeepgramSttService::Timeouts shortRecognitionWaits()
{
    DeepgramSttService::Timeouts timeouts;
    timeouts.tokenRequest = 1s;
    timeouts.connect = 2s;
    timeouts.closeAfterEndOfStream = 1s;
    timeouts.closeAtStop = 1s;
    return timeouts;
}
constexpr LlmHttpClient::Timeouts kShortLanguageModelWaits{.connect = 1s, .receive = 1s};

// The peers and the places a dictation's words can end up, shared by the fixture and the rows.
struct FaultBench
{
    QTemporaryDir dir;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    fakes::FakeSttServer sttServer;
    fakes::FakeHttpServer backend;
    fakes::FakeSttTokenRoute tokens{backend, sttServer};
    fakes::FakeChatGateway gateway;
    std::unique_ptr<fakes::RecordingPasteRunner> runner;
    // Reach the recognition service through the backend's temporary tokens instead of a key.
    bool viaBackend = false;
    // Done once to the first connection that hears audio, right after the first words were sent.
    std::function<void(int index)> faultAfterFirstWords;
    // The file size limit in force before the disk was made full.
    std::optional<rlim_t> fileSizeLimitBefore;

    QString appDataDir() const { return dir.filePath(QStringLiteral("data")); }
};

enum class Landing {
    nowhere, // nothing was recognised before the fault
    pasted,
    note,
};

void noChange(FaultBench &) { }

// One fault; what is not given is the common case: the words pasted as cleaned up, no message, in the
// history.
struct FaultRow
{
    const char *name = "";
    // Sets the fault up; runs before the first dictation starts.
    std::function<void(FaultBench &)> inject = noChange;
    // Takes it away before the next dictation.
    std::function<void(FaultBench &)> remove = noChange;
    // Where the words recognised before the fault end up, and which words they are.
    Landing landing = Landing::pasted;
    QString words = kCleanedUp;
    // The one failure the user is told of, in the words a screen shows; absent: none, the outcome
    // (pasted, saved as a note) is all they see.
    std::optional<QString> message{};
    // The dictation is in the history afterwards.
    bool inHistory = true;
    // Runs on the app data folder before the app opens it.
    std::function<void(const QString &appDataDir)> prepareData = {};
    // The app writes its real log file instead of a recorded log.
    bool realLogFile = false;
    // Checks what else the row promises once the first dictation is over.
    std::function<void(FaultBench &, ProviderContainer &)> alsoCheck = {};
};

// Names the row in test output instead of dumping its bytes.
[[maybe_unused]] void PrintTo(const FaultRow &row, std::ostream *out)
{
    *out << row.name;
}

// Writes the preference store from another process and kills it (SIGKILL) in the middle of its writes.
void killWriterMidWrite(const QString &appDataDir)
{
    ASSERT_TRUE(QDir().mkpath(appDataDir));
    QProcess writer;
    writer.start(QStringLiteral(ORVANE_PREFERENCE_WRITE_LOOP),
                 {appDataDir + QStringLiteral("/preferences.sqlite")});
    ASSERT_TRUE(writer.waitForReadyRead(20000)) << writer.readAllStandardError().toStdString();
    // Many writes of 64 KB each go by meanwhile; the kill finds one under way.
    spinFor(300ms);
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished(5000));
    ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);
}

// The store the killed writer left opened as it was, with a whole value of the writer's, not set aside
// as unreadable.
void storeOpenedIntact(FaultBench &bench, ProviderContainer &container)
{
    const std::optional<QString> stored
        = container.read(preferenceStoreProvider)->getText(kPreferenceWriterKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(wholePayloadNumber(*stored).has_value()) << "a torn value was read";
    EXPECT_EQ(QDir(bench.appDataDir()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files),
              QStringList());
}

// The full disk was really met: the history could not keep the dictation.
void historyWriteRefused(FaultBench &bench, ProviderContainer &)
{
    EXPECT_TRUE(
        bench.logger->entries.join('\n').contains(QStringLiteral("Failed to save transcription to history")));
}

// A disk that is full for every file the app writes: the file size limit of this process is set below
// what any write needs. Chosen over a small filesystem (mounting needs privileges a CI container may
// lack) and an LD_PRELOAD shim (the sanitizer runtime must come first in the preload list, and a shim
// would have to be built and injected into a re-executed test). SIGXFSZ is ignored, so a write past
// the limit fails with EFBIG the way a full disk fails with ENOSPC instead of ending the process.
void fillTheDisk(FaultBench &bench)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    bench.fileSizeLimitBefore = limit.rlim_cur;
    limit.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

void emptyTheDisk(FaultBench &bench)
{
    if (!bench.fileSizeLimitBefore)
        return;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = *std::exchange(bench.fileSizeLimitBefore, std::nullopt);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
}

// The log file's writes all fail: it is a link to a device that is always full (permissions would not
// stop a test run as root).
void makeTheLogUnwritable(const QString &appDataDir)
{
    ASSERT_TRUE(QDir().mkpath(appDataDir + QStringLiteral("/logs")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), appDataDir + QStringLiteral("/logs/orvane.log")));
}

// The recognition service closes the first dictation's connection with `code` after the first words.
std::function<void(FaultBench &)> closeAfterFirstWords(int code)
{
    return [code](FaultBench &bench) {
        bench.faultAfterFirstWords
            = [&bench, code](int index) { bench.sttServer.closeConnection(index, code); };
    };
}

// The recognition service is reached through the backend's token route, which answers `failure` until
// the fault is removed.
std::function<void(FaultBench &)> tokenRouteAnswers(const fakes::ScriptedResponse &failure)
{
    return [failure](FaultBench &bench) {
        bench.viaBackend = true;
        bench.tokens.setFailure(failure);
    };
}

void tokenRouteWorks(FaultBench &bench)
{
    bench.tokens.setFailure(std::nullopt);
}

// The language model's first answer is `answer`; later ones are the cleanup.
std::function<void(FaultBench &)> languageModelFirstAnswers(const fakes::ScriptedResponse &answer)
{
    return [answer](FaultBench &bench) { bench.gateway.completions().enqueue(answer); };
}

fakes::ScriptedResponse delayed(fakes::ScriptedResponse response, std::chrono::milliseconds delay)
{
    response.delay = delay;
    return response;
}

const QString kTranscriptionFailed = QStringLiteral("Transcription failed. Please try again.");

const FaultRow kRows[] = {
    {.name = "RecognitionRefusesTheConnection",
     .inject = [](FaultBench &bench) { bench.sttServer.refuseUpgradesWith(503); },
     .remove = [](FaultBench &bench) { bench.sttServer.refuseUpgradesWith(0); },
     .landing = Landing::nowhere,
     .words = {},
     .message = kTranscriptionFailed,
     .inHistory = false},
    {.name = "RecognitionClosesMidDictation",
     .inject = closeAfterFirstWords(1011),
     .landing = Landing::note,
     .words = kFirstWords,
     .message = kTranscriptionFailed,
     .inHistory = false},
    {.name = "RecognitionStallsWithTheSocketOpen",
     .inject =
         [](FaultBench &bench) {
             bench.sttServer.setOnCloseStream(fakes::FakeSttServer::OnCloseStream::stall);
         },
     .remove =
         [](FaultBench &bench) {
             bench.sttServer.setOnCloseStream(fakes::FakeSttServer::OnCloseStream::answerAndClose);
         },
     .landing = Landing::note,
     .words = kFirstWords,
     .message = kTranscriptionFailed,
     .inHistory = false},
    {.name = "RecognitionSendsGarbageFrames",
     .inject =
         [](FaultBench &bench) {
             bench.faultAfterFirstWords = [&bench](int index) {
                 bench.sttServer.sendBinary(index, QByteArray("\x00\xff\x13garbage", 10));
                 bench.sttServer.send(index, QStringLiteral("{\"type\": \"Results\", \"channel\": [tru"));
             };
         },
     // The connection is still open: the client ends the stream, and the last words come too.
     .landing = Landing::note,
     .words = kSpoken,
     .message = kTranscriptionFailed,
     .inHistory = false},
    {.name = "RecognitionClosesWithAuthenticationExpired",
     .inject = closeAfterFirstWords(4401),
     .landing = Landing::note,
     .words = kFirstWords,
     .message = QStringLiteral("Authentication expired. Please sign in again."),
     .inHistory = false},
    {.name = "TokenRouteTooSlow",
     .inject = tokenRouteAnswers({.status = 200, .delay = 3s}),
     .remove = tokenRouteWorks,
     .landing = Landing::nowhere,
     .words = {},
     .message = kTranscriptionFailed,
     .inHistory = false},
    {.name = "TokenRouteRefuses",
     .inject = tokenRouteAnswers(fakes::ScriptedResponse::json("{\"error\":\"unavailable\"}", 503)),
     .remove = tokenRouteWorks,
     .landing = Landing::nowhere,
     .words = {},
     .message = kTranscriptionFailed,
     .inHistory = false},
    {
        .name = "LanguageModelAnswers500",
        .inject = languageModelFirstAnswers(fakes::FakeChatCompletionRoute::refusal(500, "overloaded")),
        .words = kSpoken,
    },
    {
        .name = "LanguageModelSlowPastItsBound",
        .inject = languageModelFirstAnswers(delayed(fakes::FakeChatCompletionRoute::answer(kCleanedUp), 3s)),
        .words = kSpoken,
    },
    {
        .name = "LanguageModelMalformedAnswer",
        .inject = languageModelFirstAnswers(fakes::ScriptedResponse::json("{\"choices\": [{\"mess")),
        .words = kSpoken,
    },
    {
        .name = "PasteTargetGoneBeforeThePaste",
        .inject = [](FaultBench &bench) { bench.runner->pasteResult = false; },
        .remove = [](FaultBench &bench) { bench.runner->pasteResult = true; },
        .landing = Landing::note,
    },
    {.name = "PreferenceStoreDiskFull",
     .inject = fillTheDisk,
     .remove = emptyTheDisk,
     .inHistory = false,
     .alsoCheck = historyWriteRefused},
    {.name = "LogFileUnwritable", .prepareData = makeTheLogUnwritable, .realLogFile = true},
    {.name = "StoreWriterKilledMidWrite", .prepareData = killWriterMidWrite, .alsoCheck = storeOpenedIntact},
};

class FaultTableTest : public ::testing::TestWithParam<FaultRow>
{
protected:
    static void SetUpTestSuite()
    {
        speechDir = new QTemporaryDir;
        speech = speechDir->filePath(QStringLiteral("speech.wav"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), speech, kSpoken}), 0);
    }
    static void TearDownTestSuite() { delete speechDir; }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO"))
            GTEST_SKIP() << "needs the virtual microphone: run inside scripts/with-test-env";
        const FaultRow &row = GetParam();
        if (row.prepareData) {
            row.prepareData(bench.appDataDir());
            if (HasFatalFailure())
                return;
        }
        bench.sttServer.start();
        bench.backend.start();
        bench.gateway.completions().setFallback(fakes::FakeChatCompletionRoute::answer(kCleanedUp));
        auto [appEnd, runnerEnd] = BinaryMessenger::createPair();
        bench.runner = std::make_unique<fakes::RecordingPasteRunner>(runnerEnd);
        bench.runner->frontmostApp = QStringLiteral("Mousepad");
        container = std::make_unique<ProviderContainer>(overrides(std::move(appEnd)));
        // A language without an offline recognizer: a failed recognition is not recognised again on this
        // machine, so the words that reach the user are the ones the service recognised.
        container->set(sttLanguageProvider, QStringLiteral("de"));
        // The store is open before any fault, as the app's start-up opens it to load the settings.
        container->read(preferenceStoreProvider);
        notifier = container->read(transcriptionProvider);
        notifier->onStateChanged(notifier.get(),
                                 [this](const TranscriptionState &previous, const TranscriptionState &next) {
                                     if (next.error && next.error != previous.error)
                                         messages << next.error->userMessage;
                                 });
        // The service recognises the first words as soon as it hears audio on a connection, and the
        // last ones when the stream ends.
        bench.sttServer.setFinalMessages({fakes::FakeSttServer::results(kLastWords, true)});
        QObject::connect(&bench.sttServer, &fakes::FakeSttServer::audioReceived, [this](int index) {
            if (answered.contains(index))
                return;
            answered.insert(index);
            bench.sttServer.send(index, fakes::FakeSttServer::results(QStringLiteral("hello"), false));
            bench.sttServer.send(index, fakes::FakeSttServer::results(kFirstWords, true));
            if (auto fault = std::exchange(bench.faultAfterFirstWords, nullptr))
                fault(index);
        });
        row.inject(bench);
    }

    void TearDown() override
    {
        emptyTheDisk(bench);
        if (container)
            container->dispose();
        spinFor(200ms);
        if (HasFailure())
            std::cerr << "fault table log:\n" << bench.logger->entries.join('\n').toStdString() << std::endl;
    }

    std::vector<ProviderOverride> overrides(std::shared_ptr<BinaryMessenger> appEnd)
    {
        std::vector<ProviderOverride> list{
            appDataDirProvider.overrideWithValue(std::make_shared<QString>(bench.appDataDir())),
            documentsDirProvider.overrideWithValue(std::make_shared<QString>(bench.dir.path())),
            binaryMessengerProvider.overrideWithValue(appEnd),
            // The pauses to read a difference and before idle, shortened.
            sessionSleepProvider.overrideWithValue(std::make_shared<SessionSleep>(
                [](std::chrono::milliseconds) { return sleepOnEventLoop(50ms); })),
            sttServiceProvider.overrideWith([this](ProviderRef &ref) -> std::shared_ptr<SttService> {
                DeepgramSttService::Options options{
                    .apiKey = bench.viaBackend ? QString() : QStringLiteral("dg-test-key"),
                    .accessTokenGetter = []() -> QCoro::Task<std::optional<QString>> {
                        co_return QStringLiteral("access-token");
                    },
                    .logger = ref.watch(loggerProvider),
                    .workerUrl = bench.viaBackend ? bench.backend.origin() : QString(),
                    .serviceUrl = bench.sttServer.origin(),
                    .clock = ref.watch(clockProvider),
                    .timeouts = shortRecognitionWaits(),
                };
                return std::make_shared<DeepgramSttService>(std::move(options));
            }),
            llmServiceProvider.overrideWith([this](ProviderRef &ref) -> std::shared_ptr<LlmService> {
                ClaudeHaikuLlmService::Options options{.apiKey = QStringLiteral("llm-test-key"),
                                                       .gatewayUrl = bench.gateway.apiRoot(),
                                                       .timeouts = kShortLanguageModelWaits};
                return std::make_shared<ClaudeHaikuLlmService>(
                    std::move(options), ref.watch(loggerProvider),
                    []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
            }),
        };
        // The log is recorded, to be shown when a row fails, except where the log file is the fault.
        if (!GetParam().realLogFile)
            list.push_back(loggerProvider.overrideWithValue(bench.logger));
        return list;
    }

    // One dictation in AI Enhanced mode: start, speak into the microphone, stop, and wait for the
    // session to settle (back to idle, or showing an error).
    void dictate()
    {
        ASSERT_EQ(runToEnd(notifier->startRecording(DictationMode::aiEnhanced)), std::nullopt);
        QProcess player;
        // The player's own temporary file is made under no file size limit even while the disk-full
        // row limits this process.
        player.start(QStringLiteral("prlimit"),
                     {QStringLiteral("--fsize=unlimited"), QStringLiteral("--"),
                      QStringLiteral(ORVANE_SOURCE_DIR "/scripts/test-mic-play"), speech});
        ASSERT_TRUE(waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30s));
        // A session that ended by itself closed the microphone, which the player reports; one still
        // recording must have heard every word.
        if (notifier->state().status == AppStatus::recording) {
            ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
        }
        ASSERT_EQ(runToEnd(notifier->stopRecording(), 20s), std::nullopt);
        ASSERT_TRUE(waitUntil(
            [&] {
                const AppStatus status = notifier->state().status;
                return status == AppStatus::idle || status == AppStatus::error;
            },
            10s));
    }

    QStringList noteContents() const
    {
        QStringList contents;
        for (const Note &note : container->read(notesProvider)->state().notes)
            contents << note.content;
        return contents;
    }

    QStringList historyTexts() const
    {
        QStringList texts;
        for (const TranscriptionRecord &record : container->read(historyProvider)->state().records)
            texts << record.polishedText.value_or(record.rawText);
        return texts;
    }

    static inline QTemporaryDir *speechDir = nullptr;
    static inline QString speech;
    FaultBench bench;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<TranscriptionNotifier> notifier;
    QSet<int> answered;
    QStringList messages;
};

TEST_P(FaultTableTest, NoWordIsLostTheUserIsToldOnceAndTheNextDictationWorks)
{
    const FaultRow &row = GetParam();

    dictate();
    if (HasFatalFailure())
        return;

    // Where the words recognised before the fault went.
    const TranscriptionState after = notifier->state();
    switch (row.landing) {
    case Landing::nowhere:
        EXPECT_EQ(bench.runner->pastedTexts, QStringList());
        EXPECT_EQ(noteContents(), QStringList());
        break;
    case Landing::pasted:
        EXPECT_EQ(bench.runner->pastedTexts, QStringList{row.words});
        EXPECT_TRUE(after.wasPasted);
        EXPECT_EQ(noteContents(), QStringList());
        break;
    case Landing::note:
        EXPECT_EQ(noteContents(), QStringList{row.words});
        EXPECT_TRUE(after.savedAsNote);
        EXPECT_FALSE(after.wasPasted);
        break;
    }
    EXPECT_EQ(historyTexts(), row.inHistory ? QStringList{row.words} : QStringList());

    // What the user was told: the one failure, or only the outcome.
    EXPECT_EQ(messages, row.message ? QStringList{*row.message} : QStringList());
    EXPECT_EQ(after.status, row.message ? AppStatus::error : AppStatus::idle);
    if (row.alsoCheck)
        row.alsoCheck(bench, *container);

    // The fault goes away; the next dictation in the same session is delivered whole.
    row.remove(bench);
    const int pastedBefore = int(bench.runner->pastedTexts.size());
    messages.clear();
    dictate();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(bench.runner->pastedTexts.mid(pastedBefore), QStringList{kCleanedUp});
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(notifier->state().status, AppStatus::idle);
    EXPECT_EQ(historyTexts().value(0), kCleanedUp);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTableTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<FaultRow> &info) { return info.param.name; });

} // namespace
} // namespace orvane::test
