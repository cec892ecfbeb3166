// Dictation session figures, as a timed scenario (the session's steps are event-loop hops and channel
// calls, so each run is one dictation, timed end to end):
//  stop → "restoreAndPaste"  from stopRecording() to the runner end receiving the paste call, with the
//      recognition client and the language model answering at once and the 3-second look at the word
//      difference let through at once: AI Enhanced with a changed text, and Raw.
//  start → first audio byte  from startRecording() to the first audio byte at a local recognition service
//      over an adopted warm connection, and the same measured from the first chunk's capture.
// Prints the median and the spread of each over the runs.
#include "core/channels/binary_messenger.h"
#include "core/storage/preference_store.h"
#include "fakes/fake_stt_server.h"
#include "fakes/fixed_transcription_settings.h"
#include "fakes/runner/recording_paste_runner.h"
#include "fakes/scripted_llm_service.h"
#include "fakes/scripted_recorder_component.h"
#include "fakes/scripted_stt_service.h"
#include "features/history/state/history_notifier.h"
#include "features/notes/state/notes_notifier.h"
#include "features/transcription/state/transcription_notifier.h"
#include "features/transcription/ui/dictation_panel_presenter.h"
#include "services/stt/deepgram_stt_service.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace orvane;
using SteadyClock = std::chrono::steady_clock;

constexpr int kRuns = 40;

// Runs `task` to its end; false when it threw or did not end in time.
bool run(QCoro::Task<> task)
{
    return !test::runToEnd(std::move(task)).has_value();
}

double ms(SteadyClock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void report(const char *what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[std::size_t(q * double(values.size() - 1))]; };
    std::printf("%-58s median %7.2f ms   p10 %7.2f   p90 %7.2f   (%zu runs)\n", what, at(0.5), at(0.1),
                at(0.9), values.size());
}

QCoro::Task<> noPause(std::chrono::milliseconds)
{
    co_return;
}

// One notifier over the real stores, the real channel clients and a recording runner end.
struct Session
{
    explicit Session(std::shared_ptr<SttService> sttService)
        : stt(std::move(sttService))
    {
        auto component = std::make_unique<fakes::ScriptedRecorderComponent>();
        mic = component.get();
        auto recorder = std::make_shared<AudioRecorderService>(std::move(component), logger);
        auto [appEnd, runnerEnd] = BinaryMessenger::createPair();
        runner = std::make_unique<fakes::RecordingPasteRunner>(runnerEnd);
        auto store = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("preferences.sqlite")),
                                                       logger, clock);
        auto overlay = std::make_shared<DictationOverlayService>(appEnd);
        overlay->installHandler();
        notifier = std::make_shared<TranscriptionNotifier>(
            TranscriptionNotifier::Collaborators{
                .stt = stt,
                .recorder = recorder,
                .clipboard = std::make_shared<ClipboardService>(appEnd, [](const QString &) {}),
                .notes = std::make_shared<NotesNotifier>(
                    std::make_shared<NotesRepository>(store, logger, clock, dir.path()), logger, clock),
                .llm = llm,
                .logger = logger,
                .history = std::make_shared<HistoryNotifier>(
                    std::make_shared<HistoryRepository>(store, logger, clock), logger, clock),
            },
            fakes::fixedTranscriptionSettings(), TranscriptionNotifier::Options{.sleep = noPause});
        panel = std::make_unique<DictationPanelPresenter>(overlay, notifier, logger);
    }

    QTemporaryDir dir;
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    std::shared_ptr<SystemClock> clock = std::make_shared<SystemClock>();
    std::shared_ptr<SttService> stt;
    std::shared_ptr<fakes::ScriptedLlmService> llm = std::make_shared<fakes::ScriptedLlmService>();
    fakes::ScriptedRecorderComponent *mic = nullptr;
    std::unique_ptr<fakes::RecordingPasteRunner> runner;
    std::shared_ptr<TranscriptionNotifier> notifier;
    std::unique_ptr<DictationPanelPresenter> panel;
};

// Stop → the runner receiving "restoreAndPaste".
void stopToPaste(DictationMode mode, const char *what)
{
    auto stt = std::make_shared<fakes::ScriptedSttService>();
    Session session(stt);
    session.llm->polishWith = [](const QString &text) { return QStringLiteral("Cleaned: ") + text; };
    std::optional<SteadyClock::time_point> pasteAt;
    session.runner->onCall = [&](const fakes::RecordingPasteRunner::Call &call) {
        if (call.method == QLatin1String("restoreAndPaste"))
            pasteAt = SteadyClock::now();
    };
    std::vector<double> figures;
    for (int i = 0; i < kRuns; ++i) {
        session.logger->entries.clear();
        if (!run(session.notifier->startRecording(mode)))
            return std::puts("start did not finish"), void();
        stt->say(QStringLiteral("so the quarterly numbers look good and we should ship on friday"));
        stt->lateResults = {{QStringLiteral("thanks everyone"), true}};
        pasteAt.reset();
        const auto began = SteadyClock::now();
        if (!run(session.notifier->stopRecording()) || !pasteAt)
            return std::puts("stop did not paste"), void();
        figures.push_back(ms(*pasteAt - began));
    }
    // The panel's last call is answered a turn after the paste; the session ends only once it is.
    test::spinFor(std::chrono::milliseconds(50));
    report(what, figures);
}

// startRecording → the first audio byte at the service, over the warm connection.
void startToFirstAudioByte()
{
    fakes::FakeSttServer server;
    server.start();
    auto logger = std::make_shared<test::RecordingLogger>();
    auto stt = std::make_shared<DeepgramSttService>(DeepgramSttService::Options{
        .apiKey = QStringLiteral("bench-key"),
        .logger = logger,
        .serviceUrl = server.origin(),
        .clock = std::make_shared<SystemClock>(),
    });
    Session session(stt);
    std::optional<SteadyClock::time_point> capturedAt;
    std::optional<SteadyClock::time_point> firstByteAt;
    // The microphone delivers its first 20 ms chunk on the next turn of the event loop after it opened.
    session.mic->onStarted = [&] {
        QTimer::singleShot(0, [&] {
            capturedAt = SteadyClock::now();
            session.mic->push(QByteArray(640, 'a'));
        });
    };
    QObject::connect(&server, &fakes::FakeSttServer::audioReceived, [&](int) {
        if (!firstByteAt)
            firstByteAt = SteadyClock::now();
    });
    std::vector<double> fromStart;
    std::vector<double> fromCapture;
    for (int i = 0; i < kRuns; ++i) {
        const int warmBefore
            = int(logger->entries.count(QStringLiteral("INFO STT: WebSocket pre-connected (warm, direct)")));
        run(session.notifier->warmUp());
        if (!test::waitUntil([&] {
                return logger->entries.count(
                           QStringLiteral("INFO STT: WebSocket pre-connected (warm, direct)"))
                    > warmBefore;
            }))
            return std::puts("no warm connection"), void();
        capturedAt.reset();
        firstByteAt.reset();
        const auto began = SteadyClock::now();
        run(session.notifier->startRecording(DictationMode::raw));
        if (!test::waitUntil([&] { return firstByteAt.has_value(); }))
            return std::puts("no audio arrived"), void();
        fromStart.push_back(ms(*firstByteAt - began));
        fromCapture.push_back(ms(*firstByteAt - *capturedAt));
        run(session.notifier->stopRecording());
        logger->entries.clear();
    }
    test::spinFor(std::chrono::milliseconds(50));
    report("startRecording -> first audio byte (warm socket)", fromStart);
    report("first chunk captured -> first audio byte (warm socket)", fromCapture);
    run(stt->dispose());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    stopToPaste(DictationMode::aiEnhanced, "stop -> restoreAndPaste, AI Enhanced, changed (no hold)");
    stopToPaste(DictationMode::raw, "stop -> restoreAndPaste, Raw");
    startToFirstAudioByte();
    return 0;
}
