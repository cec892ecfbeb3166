#pragma once

#include "core/platform/global_hotkey_component.h"
#include "services/hotkey/hotkey_combo.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace orvane {

// The live system-wide hotkeys, one per slot (a dictation mode's name). Registering a slot again
// replaces its hotkey; when the new combination cannot be had, the slot's previous one is put back.
class HotkeyService
{
public:
    using Callback = std::function<void()>;

    // `component` may be null (a desktop without system-wide hotkeys): then nothing can be registered.
    explicit HotkeyService(GlobalHotkeyComponent *component);
    ~HotkeyService();
    HotkeyService(const HotkeyService &) = delete;
    HotkeyService &operator=(const HotkeyService &) = delete;

    // True when the combination is now live for the slot. On false, lastFailure() says why.
    QCoro::Task<bool> registerHotkey(HotkeyCombo combo, Callback onPressed, Callback onReleased,
                                     QString slotId);
    QCoro::Task<> unregister(QString slotId);
    void unregisterAll();
    void dispose() { unregisterAll(); }

    // Gives every combination back to the desktop until as many resume() calls have followed, so that
    // a hotkey recorder sees the keys the user presses (a grab would take them first) and no hotkey
    // fires meanwhile. Slots registered while suspended are checked with the desktop, then held back too.
    void suspend();
    void resume();
    bool isSuspended() const { return suspensions_ > 0; }

    // Why the latest failed registration failed, in words for a log line.
    const QString &lastFailure() const { return lastFailure_; }

private:
    struct RegisteredHotKey
    {
        // None while suspended, or when the combination could not be had back after a suspension.
        std::optional<GlobalHotkeyComponent::HotkeyId> id{};
        HotkeyDefinition definition{};
        Callback onPressed{};
        Callback onReleased{};
    };

    GlobalHotkeyComponent::Registration create(const HotkeyDefinition &definition, const Callback &onPressed,
                                               const Callback &onReleased);
    void restoreOldHotKey(const QString &slotId, const RegisteredHotKey &old);
    void release(RegisteredHotKey &hotkey);

    GlobalHotkeyComponent *component_;
    std::map<QString, RegisteredHotKey> hotkeys_;
    QString lastFailure_;
    int suspensions_ = 0;
};

} // namespace orvane
