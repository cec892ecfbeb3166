#pragma once

#include "core/channels/binary_messenger_provider.h"
#include "core/providers/core_providers.h"
#include "fakes/runner/recording_paste_runner.h"
#include "fakes/scripted_llm_service.h"
#include "fakes/scripted_recorder_component.h"
#include "fakes/scripted_stt_service.h"
#include "features/dictionary/state/dictionary_providers.h"
#include "features/history/state/history_providers.h"
#include "features/notes/state/notes_providers.h"
#include "features/settings/state/settings_providers.h"
#include "features/snippets/state/snippets_providers.h"
#include "features/transcription/state/transcription_providers.h"
#include "services/audio/audio_recorder_provider.h"
#include "services/clipboard/clipboard_service_provider.h"
#include "services/llm/llm_providers.h"
#include "services/overlay/dictation_overlay_provider.h"
#include "services/stt/stt_service_provider.h"
#include "support/await_task.h"
#include "support/fake_clock.h"
#include "support/recording_logger.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace orvane::test {

// Holds the session's pauses until the test lets them pass; pauses of lengths not held pass at once.
class ManualSleep
{
public:
    QList<std::chrono::milliseconds> requested;
    QList<std::chrono::milliseconds> held;

    SessionSleep function()
    {
        return [this](std::chrono::milliseconds duration) { return pause(this, duration); };
    }
    int pending() const { return int(waiting_.size()); }
    void releaseAll()
    {
        for (const auto &signal : std::exchange(waiting_, {}))
            signal->complete();
    }

private:
    static QCoro::Task<> pause(ManualSleep *self, std::chrono::milliseconds duration)
    {
        self->requested << duration;
        if (!self->held.contains(duration))
            co_return;
        auto signal = std::make_shared<CompletionSignal>();
        self->waiting_ << signal;
        co_await CompletionSignal::wait(signal, std::chrono::seconds(60));
    }

    QList<std::shared_ptr<CompletionSignal>> waiting_;
};

// A whole session in one container: the real notifier, the real stores on a temporary preference
// store, the real clipboard and overlay clients talking over a messenger pair to a recording runner,
// the real recorder service over a scripted microphone, and scripted recognition and language models.
class SessionTest : public ::testing::Test
{
protected:
    // The recognizers a session is built with: dictation's own (the scripted one when absent) and the
    // offline one that recognises a failed dictation again (none when absent).
    struct Engines
    {
        std::shared_ptr<SttService> primary{};
        std::shared_ptr<SttService> offline{};
    };

    SessionTest()
        : SessionTest(Engines{})
    {
    }

    // `extra` overrides come after the session's own and win over them.
    explicit SessionTest(Engines engines, std::vector<ProviderOverride> extra = {})
    {
        auto component = std::make_unique<fakes::ScriptedRecorderComponent>();
        mic = component.get();
        recorder = std::make_shared<AudioRecorderService>(std::move(component), logger);
        auto [appEnd, runnerSide] = BinaryMessenger::createPair();
        runnerEnd = runnerSide;
        runner = std::make_unique<fakes::RecordingPasteRunner>(runnerEnd);
        auto store = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("preferences.sqlite")),
                                                       logger, clock);
        std::vector<ProviderOverride> overrides{
            preferenceStoreProvider.overrideWithValue(store),
            loggerProvider.overrideWithValue(logger),
            clockProvider.overrideWithValue(clock),
            documentsDirProvider.overrideWithValue(std::make_shared<QString>(dir.path())),
            binaryMessengerProvider.overrideWithValue(appEnd),
            sttServiceProvider.overrideWithValue(engines.primary ? engines.primary : stt),
            offlineFallbackSttProvider.overrideWithValue(engines.offline),
            audioRecorderProvider.overrideWithValue(recorder),
            llmServiceProvider.overrideWithValue(llm),
            sessionSleepProvider.overrideWithValue(std::make_shared<SessionSleep>(sleep.function())),
        };
        overrides.insert(overrides.end(), std::make_move_iterator(extra.begin()),
                         std::make_move_iterator(extra.end()));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        notifier = container->read(transcriptionProvider);
        notifier->onStateChanged(notifier.get(),
                                 [this](const TranscriptionState &previous, const TranscriptionState &next) {
                                     if (next.status != previous.status)
                                         statuses << next.status;
                                 });
    }

    ~SessionTest() override
    {
        sleep.releaseAll();
        container->dispose();
        spinFor(std::chrono::milliseconds(20));
        if (HasFailure())
            std::cerr << "session log:\n" << logger->entries.join('\n').toStdString() << std::endl;
    }

    const TranscriptionState &state() const { return notifier->state(); }
    NotesNotifier &notes() { return *container->read(notesProvider); }
    HistoryNotifier &history() { return *container->read(historyProvider); }
    void setToggles(AiToggles toggles) { container->set(aiTogglesProvider, toggles); }
    void setLanguage(const QString &language) { container->set(sttLanguageProvider, language); }
    QStringList infos() const { return logger->withLevel(QStringLiteral("INFO")); }
    QStringList errors() const { return logger->withLevel(QStringLiteral("ERROR")); }

    void start(DictationMode mode = DictationMode::aiEnhanced)
    {
        EXPECT_EQ(runToEnd(notifier->startRecording(mode)), std::nullopt);
    }
    void stop() { EXPECT_EQ(runToEnd(notifier->stopRecording()), std::nullopt); }
    // One whole dictation of `words` (already final), ending in done or idle.
    void dictate(const QString &words, DictationMode mode = DictationMode::aiEnhanced)
    {
        start(mode);
        stt->say(words);
        stop();
    }
    // Runs a raw dictation to done and holds it in the two seconds before idle.
    void stopIntoTheIdleStep()
    {
        sleep.held = {std::chrono::milliseconds(2000)};
        start(DictationMode::raw);
        stt->say(QStringLiteral("one"));
        [[maybe_unused]] auto stopping = notifier->stopRecording();
        ASSERT_TRUE(waitUntil([&] { return sleep.pending() == 1; }));
        ASSERT_EQ(state().status, AppStatus::done);
    }
    // Whether the runner's last call is (or, within a moment, becomes) `method`: the panel's calls are
    // sent as the state changes, without waiting, and arrive a turn later.
    bool panelCallsEndWith(const QString &method) const
    {
        return waitUntil([&] { return !runner->calls.isEmpty() && runner->calls.last().method == method; },
                         std::chrono::seconds(2));
    }
    // The statuses the session went through, each once per stretch.
    QList<AppStatus> statusSteps() const
    {
        QList<AppStatus> steps;
        for (AppStatus status : statuses) {
            if (steps.isEmpty() || steps.last() != status)
                steps << status;
        }
        return steps;
    }
    // The text of every note, newest first.
    QStringList noteTexts()
    {
        QStringList texts;
        for (const Note &note : notes().state().notes)
            texts << note.content;
        return texts;
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<fakes::ScriptedSttService> stt = std::make_shared<fakes::ScriptedSttService>();
    std::shared_ptr<fakes::ScriptedLlmService> llm = std::make_shared<fakes::ScriptedLlmService>();
    fakes::ScriptedRecorderComponent *mic = nullptr;
    std::shared_ptr<AudioRecorderService> recorder;
    // The runner's end of the channels, for calls the runner makes on its own.
    std::shared_ptr<BinaryMessenger> runnerEnd;
    std::unique_ptr<fakes::RecordingPasteRunner> runner;
    ManualSleep sleep;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<TranscriptionNotifier> notifier;
    QList<AppStatus> statuses;
};

} // namespace orvane::test
