#pragma once

#include "clipboard_fetch_monitor.h"

#include <QStringList>

namespace orvane::test {

// A clipboard whose fetches a test triggers: by the paste target (fetch) or by another program such as a
// clipboard manager (fetchByAnotherProgram). Both selections behave alike. Waiting never takes time: it
// answers at once whether the target fetched after the mark.
class FakeClipboardFetchMonitor final : public ClipboardFetchMonitor
{
public:
    explicit FakeClipboardFetchMonitor(QStringList &effects)
        : effects_(effects)
    {
    }

    bool owns(Selection) const override { return owned; }
    bool ownerFetchedOurText(Selection) const override { return !owned && ownerReadOurText; }
    quint64 fetchCount() const override { return fetches; }
    QCoro::Task<bool> waitForFetchBy(Selection selection, quint32, quint64 mark,
                                     std::chrono::milliseconds) override
    {
        effects_ << (selection == Selection::clipboard ? QStringLiteral("wait for fetch")
                                                       : QStringLiteral("wait for PRIMARY fetch"));
        co_return targetFetchedAfter > 0 && targetFetchedAfter > mark;
    }
    bool offerClipboardTextAsPrimary() override
    {
        effects_ << QStringLiteral("offer PRIMARY");
        return primaryCanBeOffered;
    }

    void fetch() { targetFetchedAfter = ++fetches; }
    void fetchByAnotherProgram() { ++fetches; }

    bool owned = true;
    // Whether the program that took the clipboard over (owned false) read our text first.
    bool ownerReadOurText = false;
    // Whether there is a text of ours to put on PRIMARY.
    bool primaryCanBeOffered = true;
    quint64 fetches = 0;
    quint64 targetFetchedAfter = 0;

private:
    QStringList &effects_;
};

} // namespace orvane::test
