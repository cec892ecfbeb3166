#pragma once

#include <QCoroTask>
#include <QtGlobal>

#include <chrono>

namespace orvane {

// Sees the moments another application fetches the clipboard from us. A paste chord has reached its
// target only when the target then asks for the clipboard's content; this is how we know.
class ClipboardFetchMonitor
{
public:
    virtual ~ClipboardFetchMonitor() = default;

    // Whether this process owns the clipboard now (only then do fetches reach us).
    virtual bool ownsClipboard() const = 0;
    // How many fetches have been seen so far; a mark to compare later fetches against.
    virtual quint64 fetchCount() const = 0;
    // Yields true once the count has passed `mark`, false when `limit` passes first.
    virtual QCoro::Task<bool> waitForFetchAfter(quint64 mark, std::chrono::milliseconds limit) = 0;
};

} // namespace orvane
