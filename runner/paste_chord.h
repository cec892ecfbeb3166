#pragma once

#include "clipboard_fetch_monitor.h"
#include "window_info.h"

#include <QString>
#include <QStringList>

namespace orvane {

// The keys that make a window paste, and the selection it then pastes from.
struct PasteChord
{
    // In libxdo's notation ("ctrl+v").
    QString keys;
    // As the log lines name it ("Ctrl+V").
    QString label;
    Selection source = Selection::clipboard;

    // Ctrl+V for most windows, Ctrl+Shift+V for terminals, Shift+Insert of PRIMARY for xterm and urxvt.
    // `userTerminalClasses`: window classes the user wants treated as terminals.
    static PasteChord forWindow(const WindowInfo &window, const QStringList &userTerminalClasses);
};

} // namespace orvane
