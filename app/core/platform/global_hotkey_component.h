#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace orvane {

// A physical key, named by its USB HID usage code (page 7 for the keyboard: 0x70019 is V), and the
// modifiers that must be held with it. `meta` is Super on Linux.
struct HotkeyDefinition
{
    quint32 usbHidUsage = 0;
    bool alt = false;
    bool shift = false;
    bool control = false;
    bool meta = false;

    friend bool operator==(const HotkeyDefinition &, const HotkeyDefinition &) = default;
};

// System-wide key combinations: while one is registered its presses reach us whichever application is
// in front, and no other application sees them. Main thread only; the callbacks run on it too.
class GlobalHotkeyComponent
{
public:
    using HotkeyId = quint64;
    using Callback = std::function<void()>;

    // Either the new hotkey's id or, when the desktop would not give us the combination, why not in
    // words fit for a log line ("another application already uses this combination").
    struct Registration
    {
        std::optional<HotkeyId> id{};
        QString failure{};
    };

    virtual ~GlobalHotkeyComponent() = default;

    // `onPressed` runs once when the combination goes down (never again while it is held, whatever the
    // key repeat does), `onReleased` once when its key comes up.
    virtual Registration registerHotkey(const HotkeyDefinition &definition, Callback onPressed,
                                        Callback onReleased)
        = 0;
    // Gives the combination back; an id that is not (or no longer) registered is ignored.
    virtual void unregisterHotkey(HotkeyId id) = 0;
    virtual void unregisterAll() = 0;
};

} // namespace orvane
