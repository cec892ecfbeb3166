#pragma once

#include <QCoroTask>
#include <QtGlobal>

#include <chrono>

namespace orvane {

// Sees the moments other applications fetch the clipboard from us. A paste chord has reached its target
// when the target then asks for the clipboard's content; a fetch by any other program (a clipboard
// manager reading each new clipboard) says nothing about the paste.
class ClipboardFetchMonitor
{
public:
    virtual ~ClipboardFetchMonitor() = default;

    // Whether this process owns the clipboard now (only then do fetches reach us).
    virtual bool ownsClipboard() const = 0;
    // Whether the program that owns the clipboard now fetched our text before it took the clipboard over,
    // as a clipboard manager does: it then hands out the same text, and fetches go to it instead of us.
    virtual bool ownerFetchedOurText() const = 0;
    // How many fetches have been seen so far; a mark to compare later fetches against.
    virtual quint64 fetchCount() const = 0;
    // Yields true once a fetch after `mark` comes from the program that made `window` (from any program
    // when `window` is 0), false when `limit` passes first.
    virtual QCoro::Task<bool> waitForFetchBy(quint32 window, quint64 mark, std::chrono::milliseconds limit)
        = 0;
};

} // namespace orvane
