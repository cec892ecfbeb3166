/*
 * Gives each registration a fresh id, counting up from 1; the callbacks are dropped and both
 * unregister calls do nothing.
 */
#include "compositor_bound_hotkeys.h"

namespace orvane {

GlobalHotkeyComponent::Registration CompositorBoundHotkeys::registerHotkey(const HotkeyDefinition &, Callback,
                                                                           Callback)
{
    return {.id = ++lastId_};
}

void CompositorBoundHotkeys::unregisterHotkey(HotkeyId) { }

void CompositorBoundHotkeys::unregisterAll() { }

} // namespace orvane
