#pragma once

#include "core/logging/app_logger.h"
#include "core/models/dictation_mode.h"
#include "core/providers/state_notifier.h"
#include "core/utils/debounced_write.h"
#include "features/presets/state/presets_notifier.h"
#include "features/settings/state/settings_state.h"
#include "services/hotkey/hotkey_combo.h"
#include "services/hotkey/hotkey_notifier.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// Lists the input devices, the system's default first; throws when the sound system cannot be asked.
using MicLister = std::function<QCoro::Task<QList<MicDevice>>()>;

// The settings page's view model. Every change updates the state, then the cell the dictation session
// reads (so it applies to the next dictation) and the preference store. The custom instructions reach
// the cell at once but the store only once typing pauses, or when flushPendingSave() is called.
class SettingsNotifier final : public StateNotifier<SettingsState>
{
    Q_OBJECT

public:
    // Typing faster than this writes the instructions once, after the last key.
    static constexpr std::chrono::milliseconds kInstructionsSaveDelay{700};

    // Where a change goes once the state holds it. Each may throw when the preference store cannot write;
    // the cell has been set by then.
    struct Sinks
    {
        std::function<void(const QString &code)> onLanguageChanged{};
        std::function<void(const AiToggles &toggles)> onTogglesChanged{};
        // Sets the cell only; the notifier decides when saveInstructions runs.
        std::function<void(const QString &text)> onInstructionsChanged{};
        std::function<void(const QString &text)> saveInstructions{};
        // Held in memory only.
        std::function<void(const QString &id, const std::optional<QString> &label)> onMicChanged{};
        std::function<void(bool on)> onShowChangesChanged{};
    };

    struct Dependencies
    {
        std::shared_ptr<HotkeyNotifier> hotkeys{};
        std::shared_ptr<PresetsNotifier> presets{};
        std::shared_ptr<AppLogger> logger{};
        MicLister listMics{};
        Sinks sinks{};
        std::chrono::milliseconds instructionsSaveDelay = kInstructionsSaveDelay;
    };

    // Starts listing the microphones without waiting.
    SettingsNotifier(SettingsState initial, Dependencies dependencies);

    void setLanguage(const QString &code);
    // Only the switches given change; all four are stored.
    void updateToggle(const AiToggles::Changes &changes);
    void setCustomInstructions(const QString &text);
    // Stores instructions typed since the last save; the page calls it when it closes, the container
    // when the app ends.
    void flushPendingSave();
    void setMic(const QString &id);
    // Lists the devices again and selects the first (the system's default).
    QCoro::Task<> refreshMics();
    // The outcome, and the previous combination kept on failure, are in the hotkey state.
    QCoro::Task<> setHotkey(HotkeyCombo combo, DictationMode mode);
    // Applies the preset's switches as if the user had set them: shown, in force and stored.
    void applyPreset(const QString &id);
    // Saves the switches shown now as a preset named `name` (trimmed, not empty).
    void saveCurrentAsPreset(const QString &name);
    void setShowChangesBeforePasting(bool on);

signals:
    // A change applies for this run but could not be stored; `message` is for the user.
    void saveFailed(const QString &message);

private:
    QCoro::Task<> _loadMics();
    void changeToggles(const AiToggles &toggles);
    // Runs a sink that writes the store; a failure is logged and reported through saveFailed.
    void guardedWrite(const QString &what, const std::function<void()> &write);

    Dependencies deps_;
    DebouncedWrite instructionsSave_;
};

} // namespace orvane
