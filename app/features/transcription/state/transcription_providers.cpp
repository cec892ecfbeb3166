/*
 * Builds the dictation session and ties its life to that of the provider container. The session's
 * provider gathers the services, wraps the settings in callbacks, creates the notifier with them
 * and attaches the floating panel to it. Both engine switches and all the settings callbacks go
 * back to the container each time they are called, so they hold a reference to it and must not be
 * called once it is gone. Teardown runs through the callback registered at the end, which also
 * holds the panel.
 */
#include "features/transcription/state/transcription_providers.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/dictionary/state/dictionary_providers.h"
#include "features/history/state/history_providers.h"
#include "features/notes/state/notes_providers.h"
#include "features/settings/state/settings_providers.h"
#include "features/snippets/state/snippets_providers.h"
#include "features/transcription/ui/dictation_panel_presenter.h"
#include "services/audio/audio_recorder_provider.h"
#include "services/clipboard/clipboard_service_provider.h"
#include "services/llm/llm_providers.h"
#include "services/llm/llm_service_switch.h"
#include "services/overlay/dictation_overlay_provider.h"
#include "services/stt/stt_service_provider.h"
#include "services/stt/stt_service_switch.h"

namespace orvane {

// The function is wrapped in a shared pointer because providers hand out pointers; the session's
// provider copies it out when it builds the options.
const Provider<SessionSleep> sessionSleepProvider{
    "sessionSleepProvider", [](ProviderRef &) { return std::make_shared<SessionSleep>(sleepOnEventLoop); }};

const NotifierProvider<TranscriptionNotifier> transcriptionProvider{
    "transcriptionProvider", [](ProviderRef &ref) {
        // The engines are reached through switches, read at each dictation: a change of engine in the
        // settings applies to the next dictation without rebuilding the session the hotkeys hold.
        ProviderContainer &container = ref.container();
        // Designated initializers must follow the order in which `Collaborators` declares its
        // fields, so a field moved there has to move here too.
        TranscriptionNotifier::Collaborators collaborators{
            .stt = std::make_shared<SttServiceSwitch>(
                [&container] { return container.read(sttServiceProvider); }, ref.watch(loggerProvider)),
            .recorder = ref.watch(audioRecorderProvider),
            .clipboard = ref.watch(clipboardServiceProvider),
            .notes = ref.read(notesProvider),
            .llm
            = std::make_shared<LlmServiceSwitch>([&container] { return container.read(llmServiceProvider); }),
            .logger = ref.watch(loggerProvider),
            .history = ref.read(historyProvider),
            .offlineStt = ref.read(offlineFallbackSttProvider),
        };
        // Settings are read when a dictation needs them, so a change applies to the next one without
        // rebuilding the session.
        TranscriptionSettings settings{
            .language = [&container] { return container.read(sttLanguageProvider); },
            .aiToggles = [&container] { return container.read(aiTogglesProvider); },
            .customInstructions = [&container] { return container.read(customInstructionsProvider); },
            .customVocabulary = [&container] { return *container.read(customVocabularyProvider); },
            .snippets = [&container] { return *container.read(snippetListProvider); },
            .microphoneId = [&container] { return container.read(selectedMicIdProvider); },
            .showChangesBeforePasting
            = [&container] { return container.read(showChangesBeforePastingProvider); },
        };
        // Copied before the move below, which leaves `collaborators.logger` null; the panel and
        // the teardown still need it.
        std::shared_ptr<AppLogger> logger = collaborators.logger;
        // Only the sleep is replaced here. The other options keep their defaults: 2000 ms for the
        // result stream to end and 120 s of audio kept for offline recognition.
        auto notifier = std::make_shared<TranscriptionNotifier>(
            std::move(collaborators), std::move(settings),
            TranscriptionNotifier::Options{.sleep = *ref.watch(sessionSleepProvider)});
        // The floating panel follows the session's state for as long as the session lives.
        auto panel = std::make_shared<DictationPanelPresenter>(ref.watch(dictationOverlayProvider), notifier,
                                                               logger);
        // Capturing `panel` keeps the presenter alive, since no other owner is set up here.
        // `dispose` comes first so that nothing `cleanup` ends can still change the state.
        // `cleanup` is a coroutine that this plain callback can't await, so it is detached.
        ref.onDispose([notifier, panel, logger] {
            notifier->dispose();
            detach(notifier->cleanup(), logger, QStringLiteral("end the dictation session"));
        });
        return notifier;
    }};

} // namespace orvane
