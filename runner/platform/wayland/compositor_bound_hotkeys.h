#pragma once

#include "core/platform/global_hotkey_component.h"

namespace orvane {

// The hotkeys of a Wayland session where Orvane has no X11 display: only the compositor sees the
// desktop's keys, and its key bindings run `orvane start MODE` and `orvane stop` (Settings → General
// shows the lines). A registration here records nothing with the desktop; it succeeds so the app keeps
// each mode's combination, shows it and makes the binding lines from it. No press ever arrives here.
class CompositorBoundHotkeys final : public GlobalHotkeyComponent
{
public:
    Registration registerHotkey(const HotkeyDefinition &definition, Callback onPressed,
                                Callback onReleased) override;
    void unregisterHotkey(HotkeyId id) override;
    void unregisterAll() override;

private:
    HotkeyId lastId_ = 0;
};

} // namespace orvane
