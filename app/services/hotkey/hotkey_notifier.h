#pragma once

#include "core/logging/app_logger.h"
#include "core/models/dictation_mode.h"
#include "core/providers/state_notifier.h"
#include "core/services/session_controls.h"
#include "core/storage/preference_store.h"
#include "services/hotkey/fn_key_service.h"
#include "services/hotkey/hotkey_gesture_detector.h"
#include "services/hotkey/hotkey_service.h"
#include "services/hotkey/hotkey_state.h"

#include <QCoroTask>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// Binds a combination to each dictation mode and turns its presses into the session's start and stop:
// hold to talk, double-tap to toggle, tap to stop. At most one mode holds the Fn key.
class HotkeyNotifier final : public StateNotifier<HotkeyState>
{
    Q_OBJECT

public:
    using DetectorFactory
        = std::function<std::shared_ptr<HotkeyGestureDetector>(HotkeyGestureDetector::Callbacks)>;

    struct Dependencies
    {
        std::shared_ptr<HotkeyService> hotkeys{};
        std::shared_ptr<FnKeyService> fnKey{};
        std::shared_ptr<SessionControls> session{};
        std::shared_ptr<PreferenceStore> preferences{};
        std::shared_ptr<AppLogger> logger{};
        DetectorFactory makeDetector{};
    };

    explicit HotkeyNotifier(Dependencies dependencies);
    ~HotkeyNotifier() override;

    // Super+Shift+V, Super+Shift+A, Super+Shift+N.
    static HotkeyCombo defaultCombo(DictationMode mode);

    // Loads each mode's stored combination (or its default) and registers all three in mode order.
    QCoro::Task<> loadAndRegisterAll();
    // Binds `combo` to `mode`; the outcome is in the new state. Never throws.
    QCoro::Task<> registerCombo(HotkeyCombo combo, DictationMode mode, bool persist = true);
    // Stops every gesture timer. The system hotkeys stay until the HotkeyService goes.
    void dispose();

private:
    std::optional<HotkeyCombo> loadStored(DictationMode mode);
    std::shared_ptr<HotkeyGestureDetector> makeDetector(DictationMode mode);
    QCoro::Task<> bindFnKey(DictationMode mode, std::shared_ptr<HotkeyGestureDetector> detector);
    // False when the component refused the combination; the failure is then in the state.
    QCoro::Task<bool> bindCombo(HotkeyCombo combo, DictationMode mode,
                                std::shared_ptr<HotkeyGestureDetector> detector);
    // Stops passing the Fn key's edges to the detector they went to.
    void disconnectFnKey();
    void dropMode(DictationMode mode);
    void persistCombo(DictationMode mode, const HotkeyCombo &combo);

    Dependencies deps_;
    std::map<DictationMode, std::shared_ptr<HotkeyGestureDetector>> detectors_;
    // The mode bound to the Fn key, if any, and the connections of the key's edges to its detector.
    std::optional<DictationMode> fnMode_;
    std::vector<QMetaObject::Connection> fnKeyEdges_;
};

} // namespace orvane
