#pragma once

#include "core/platform/global_hotkey_component.h"
#include "services/hotkey/hotkey_combo.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <map>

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

    // Why the latest failed registration failed, in words for a log line.
    const QString &lastFailure() const { return lastFailure_; }

private:
    struct RegisteredHotKey
    {
        GlobalHotkeyComponent::HotkeyId id = 0;
        HotkeyDefinition definition{};
        Callback onPressed{};
        Callback onReleased{};
    };

    GlobalHotkeyComponent::Registration create(const HotkeyDefinition &definition, const Callback &onPressed,
                                               const Callback &onReleased);
    void restoreOldHotKey(const QString &slotId, const RegisteredHotKey &old);

    GlobalHotkeyComponent *component_;
    std::map<QString, RegisteredHotKey> hotkeys_;
    QString lastFailure_;
};

} // namespace orvane
