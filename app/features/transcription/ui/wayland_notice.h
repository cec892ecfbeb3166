#pragma once

#include <QWidget>

namespace orvane {

// Tells a user on a Wayland session, once, what works there: the hotkeys and paste reach only X11
// windows, and `orvane toggle` bound to a desktop shortcut dictates anywhere. Closed by the user, it stays
// closed for the rest of the run.
class WaylandNotice final : public QWidget
{
    Q_OBJECT

public:
    explicit WaylandNotice(QWidget *parent = nullptr);
};

} // namespace orvane
