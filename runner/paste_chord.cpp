/*
 * Maps the kind of terminal a window is, if any, to its paste keys and source selection.
 */
#include "paste_chord.h"

#include "terminal_rules.h"

namespace orvane {

PasteChord PasteChord::forWindow(const WindowInfo &window, const QStringList &userTerminalClasses)
{
    switch (TerminalRules::kindOf(window, userTerminalClasses)) {
    case TerminalRules::Kind::notATerminal:
        return {QStringLiteral("ctrl+v"), QStringLiteral("Ctrl+V"), Selection::clipboard};
    case TerminalRules::Kind::clipboardTerminal:
        return {QStringLiteral("ctrl+shift+v"), QStringLiteral("Ctrl+Shift+V"), Selection::clipboard};
    case TerminalRules::Kind::primaryTerminal:
        return {QStringLiteral("shift+Insert"), QStringLiteral("Shift+Insert"), Selection::primary};
    }
    // Each kind returns above; a new one needs its own case, because reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
    return {};
}

} // namespace orvane
