/*
 * Holds the settings the dictation session reads as cells, and builds the settings page's notifier
 * around them. The cells begin with built-in defaults; the notifier copies their values once when
 * it is created and afterwards changes them through its sinks. It does not follow later changes
 * made elsewhere, so stored values have to be in the cells before settingsProvider is first read.
 */
#include "features/settings/state/settings_providers.h"

#include "core/providers/core_providers.h"
#include "core/settings/settings_registry.h"
#include "features/presets/state/presets_providers.h"
#include "services/audio/qt_audio_recorder_component.h"
#include "services/hotkey/hotkey_providers.h"

namespace orvane {

// The cloud recognition test reads this cell too, so it tries the language in force.
const StateProvider<QString> sttLanguageProvider{
    "sttLanguageProvider", [](ProviderRef &) { return settings::language.defaultValue; }};

const StateProvider<QString> customInstructionsProvider{
    "customInstructionsProvider", [](ProviderRef &) { return settings::customInstructions.defaultValue; }};

const StateProvider<AiToggles> aiTogglesProvider{"aiTogglesProvider",
                                                 [](ProviderRef &) { return kDefaultAiToggles; }};

// Empty until a microphone is selected; the settings notifier does that as soon as its first
// listing finds a device.
const StateProvider<std::optional<QString>> selectedMicIdProvider{
    "selectedMicIdProvider", [](ProviderRef &) { return std::optional<QString>(); }};

const StateProvider<std::optional<QString>> selectedMicLabelProvider{
    "selectedMicLabelProvider", [](ProviderRef &) { return std::optional<QString>(); }};

const StateProvider<bool> showChangesBeforePastingProvider{
    "showChangesBeforePastingProvider",
    [](ProviderRef &) { return settings::showChangesBeforePasting.defaultValue; }};

const Provider<SettingsPersistence> settingsPersistenceProvider{
    "settingsPersistenceProvider",
    [](ProviderRef &ref) { return std::make_shared<SettingsPersistence>(ref.container()); }};

namespace {

QCoro::Task<QList<MicDevice>> listWithShortLivedRecorder()
{
    QtAudioRecorderComponent recorder;
    // A catch block cannot contain co_await, so the exception is kept here until the recorder has
    // been disposed of. Disposal thus runs after success and failure alike, and the caller still
    // gets the original exception.
    std::exception_ptr failure;
    QList<MicDevice> devices;
    try {
        devices = co_await recorder.inputDevices();
    } catch (...) {
        failure = std::current_exception();
    }
    co_await recorder.dispose();
    if (failure)
        std::rethrow_exception(failure);
    co_return devices;
}

} // namespace

// Holds the function and not a list of devices: each call makes a new recorder and asks for the
// devices afresh.
const Provider<MicLister> micListerProvider{
    "micListerProvider",
    [](ProviderRef &) { return std::make_shared<MicLister>(listWithShortLivedRecorder); }};

const NotifierProvider<SettingsNotifier> settingsProvider{
    "settingsProvider", [](ProviderRef &ref) {
        // The cells are read and not watched. The sinks below set these same cells, so watching
        // them would rebuild the notifier on each edit and lose what its state holds, such as the
        // microphone list.
        ProviderContainer &container = ref.container();
        const auto persistence = ref.read(settingsPersistenceProvider);
        SettingsState initial{
            .language = container.read(sttLanguageProvider),
            .aiToggles = container.read(aiTogglesProvider),
            .customInstructions = container.read(customInstructionsProvider),
            .selectedMicId = container.read(selectedMicIdProvider),
            .availableMics = {},
            .isLoadingMics = false,
            .showChangesBeforePasting = container.read(showChangesBeforePastingProvider),
        };
        SettingsNotifier::Sinks sinks{
            .onLanguageChanged =
                [&container, persistence](const QString &code) {
                    // The cell is set first because the save may throw; the new language then
                    // still applies for this run, and guardedWrite reports the failure. The sinks
                    // for the switches and for showing changes keep the same order.
                    container.set(sttLanguageProvider, code);
                    persistence->saveLanguage(code);
                },
            .onTogglesChanged =
                [&container, persistence](const AiToggles &toggles) {
                    container.set(aiTogglesProvider, toggles);
                    persistence->saveToggles(toggles);
                },
            .onInstructionsChanged
            = [&container](const QString &text) { container.set(customInstructionsProvider, text); },
            // Held, not read at the moment of use: the last save runs while the container is disposed,
            // when no provider can be read any more.
            .saveInstructions
            = [store = ref.read(preferenceStoreProvider)](
                  const QString &text) { store->setValue(settings::customInstructions, text); },
            .onMicChanged =
                [&container](const QString &id, const std::optional<QString> &label) {
                    // The id and the label are set together so that they describe the same device;
                    // an absent label clears the one of the device before. Nothing is written to
                    // the store, so the selection lasts for this run only.
                    container.set(selectedMicIdProvider, std::optional(id));
                    container.set(selectedMicLabelProvider, label);
                },
            .onShowChangesChanged =
                [&container, persistence](bool on) {
                    container.set(showChangesBeforePastingProvider, on);
                    persistence->saveShowChangesBeforePasting(on);
                },
        };
        // The constructor starts listing the microphones at once, so the lister, the logger and
        // the sinks must be complete by now.
        auto notifier = std::make_shared<SettingsNotifier>(std::move(initial),
                                                           SettingsNotifier::Dependencies{
                                                               .hotkeys = ref.read(hotkeyProvider),
                                                               .presets = ref.read(presetsProvider),
                                                               .logger = ref.read(loggerProvider),
                                                               .listMics = *ref.read(micListerProvider),
                                                               .sinks = std::move(sinks),
                                                           });
        // Typed instructions not yet stored are written before the store goes away.
        ref.onDispose([notifier] { notifier->flushPendingSave(); });
        // The dispose callback shares ownership of the notifier, so the notifier still exists when
        // the last save runs. That save goes through the store pointer held by its sink.
        return notifier;
    }};

} // namespace orvane
