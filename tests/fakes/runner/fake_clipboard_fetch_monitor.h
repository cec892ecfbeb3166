#pragma once

#include "clipboard_fetch_monitor.h"

#include <QStringList>

namespace orvane::test {

// A clipboard whose fetches a test triggers (fetch); waiting never takes time: it answers at once
// whether a fetch came after the mark.
class FakeClipboardFetchMonitor final : public ClipboardFetchMonitor
{
public:
    explicit FakeClipboardFetchMonitor(QStringList &effects)
        : effects_(effects)
    {
    }

    bool ownsClipboard() const override { return owned; }
    quint64 fetchCount() const override { return fetches; }
    QCoro::Task<bool> waitForFetchAfter(quint64 mark, std::chrono::milliseconds) override
    {
        effects_ << QStringLiteral("wait for fetch");
        co_return fetches > mark;
    }

    void fetch() { ++fetches; }

    bool owned = true;
    quint64 fetches = 0;

private:
    QStringList &effects_;
};

} // namespace orvane::test
