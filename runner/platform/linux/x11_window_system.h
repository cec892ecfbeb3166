#pragma once

#include "window_system.h"

#include <QHash>

struct xcb_connection_t;

namespace orvane {

// The window manager's view of the desktop through EWMH properties on Qt's own X connection: the
// active window, the stacking order, and each window's WM_CLASS, title and process id. Round trips on
// this connection take well under a millisecond, so the queries are made where they are needed.
class X11WindowSystem final : public WindowSystem
{
public:
    // `connection` may be null (no X session): then no window is ever reported.
    explicit X11WindowSystem(xcb_connection_t *connection);

    std::optional<WindowInfo> activeWindow() const override;
    QList<WindowInfo> normalWindowsTopDown() const override;

private:
    WindowInfo describe(quint32 window) const;
    bool isNormal(quint32 window) const;
    QList<quint32> windowList(quint32 property) const;
    quint32 atom(const char *name) const;

    xcb_connection_t *connection_;
    quint32 root_ = 0;
    mutable QHash<QByteArray, quint32> atoms_;
};

} // namespace orvane
