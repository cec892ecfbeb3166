#pragma once

#include "window_info.h"

#include <QStringList>

namespace orvane {

// Which windows are terminal emulators, and which of those paste only the PRIMARY selection. Terminals
// take Ctrl+V as a control character for the program running in them, so the paste simulator needs
// another chord for them. Windows are told apart by both parts of WM_CLASS, ignoring case: by the names
// of the known terminals, by the shape of a terminal's name ("...terminal", "...term"), and by the
// classes the user listed.
class TerminalRules
{
public:
    enum class Kind {
        notATerminal,
        // Pastes the clipboard on Ctrl+Shift+V: nearly every terminal of the desktops and the stand-alone
        // ones.
        clipboardTerminal,
        // xterm and urxvt: their default bindings have no clipboard paste at all; Shift+Insert pastes the
        // PRIMARY selection.
        primaryTerminal,
    };

    // `userClasses`: window classes the user wants treated as terminals (any case).
    static Kind kindOf(const WindowInfo &window, const QStringList &userClasses = {});
};

} // namespace orvane
