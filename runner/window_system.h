#pragma once

#include "window_info.h"

#include <QList>

#include <optional>

namespace orvane {

// What the paste simulator asks the window manager: which window is in front and which application
// windows exist. Queries only; nothing here changes the desktop.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // The window manager's active window, if any.
    virtual std::optional<WindowInfo> activeWindow() const = 0;
    // The managed windows of a normal kind (no docks, panels, menus, tool windows), topmost first.
    virtual QList<WindowInfo> normalWindowsTopDown() const = 0;
};

} // namespace orvane
