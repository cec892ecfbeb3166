#pragma once

#include <QCoroTask>
#include <QtGlobal>

#include <chrono>

namespace orvane {

// The two X selections a paste can come from: the clipboard (Ctrl+V and its kin) and PRIMARY, the text
// last selected, which xterm and urxvt paste on Shift+Insert.
enum class Selection { clipboard, primary };

// Sees the moments other applications fetch a selection's content from us. A paste chord has reached its
// target when the target then asks for the content; a fetch by any other program (a clipboard manager
// reading each new clipboard) says nothing about the paste. It also offers the text we last put on the
// clipboard as PRIMARY, for the terminals that paste only that.
class ClipboardFetchMonitor
{
public:
    virtual ~ClipboardFetchMonitor() = default;

    // Whether this process owns the selection now (only then do fetches reach us).
    virtual bool owns(Selection selection) const = 0;
    // Whether the program that owns the selection now fetched our text before it took the selection
    // over, as a clipboard manager does: it then hands out the same text, and fetches go to it instead of
    // us.
    virtual bool ownerFetchedOurText(Selection selection) const = 0;
    // How many fetches (of either selection) have been seen so far; a mark to compare later fetches
    // against.
    virtual quint64 fetchCount() const = 0;
    // Yields true once a fetch of `selection` after `mark` comes from the program that made `window`
    // (from any program where the desktop does not say who fetched), false when `limit` passes first.
    virtual QCoro::Task<bool> waitForFetchBy(Selection selection, quint32 window, quint64 mark,
                                             std::chrono::milliseconds limit)
        = 0;
    // Makes the text this process last put on the clipboard the PRIMARY selection too; false when it has
    // put none there or the desktop has no PRIMARY selection.
    virtual bool offerClipboardTextAsPrimary() = 0;
};

} // namespace orvane
