#pragma once

#include "clipboard_fetch_monitor.h"

#include <QStringList>

namespace orvane::test {

// A clipboard whose fetches a test triggers: by the paste target (fetch) or by another program such as a
// clipboard manager (fetchByAnotherProgram). Waiting never takes time: it answers at once whether the
// target fetched after the mark.
class FakeClipboardFetchMonitor final : public ClipboardFetchMonitor
{
public:
    explicit FakeClipboardFetchMonitor(QStringList &effects)
        : effects_(effects)
    {
    }

    bool ownsClipboard() const override { return owned; }
    bool ownerFetchedOurText() const override { return !owned && ownerReadOurText; }
    quint64 fetchCount() const override { return fetches; }
    QCoro::Task<bool> waitForFetchBy(quint32, quint64 mark, std::chrono::milliseconds) override
    {
        effects_ << QStringLiteral("wait for fetch");
        co_return targetFetchedAfter > 0 && targetFetchedAfter > mark;
    }

    void fetch() { targetFetchedAfter = ++fetches; }
    void fetchByAnotherProgram() { ++fetches; }

    bool owned = true;
    // Whether the program that took the clipboard over (owned false) read our text first.
    bool ownerReadOurText = false;
    quint64 fetches = 0;
    quint64 targetFetchedAfter = 0;

private:
    QStringList &effects_;
};

} // namespace orvane::test
