#pragma once

#include "clipboard_fetch_monitor.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

struct xcb_connection_t;

namespace orvane {

// Counts the CLIPBOARD SelectionRequests that reach Qt's clipboard owner window: each one is another
// application fetching the text we put there. It watches Qt's event stream without taking anything
// out of it, so Qt still answers every request itself.
class X11ClipboardFetchMonitor final
    : public QObject
    , public QAbstractNativeEventFilter
    , public ClipboardFetchMonitor
{
    Q_OBJECT

public:
    // `connection` is Qt's own X connection; null (no X session) means no fetch is ever seen.
    explicit X11ClipboardFetchMonitor(xcb_connection_t *connection);
    ~X11ClipboardFetchMonitor() override;

    bool ownsClipboard() const override;
    quint64 fetchCount() const override { return fetches_; }
    QCoro::Task<bool> waitForFetchAfter(quint64 mark, std::chrono::milliseconds limit) override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void fetched();

private:
    quint32 clipboardAtom_ = 0;
    quint64 fetches_ = 0;
};

} // namespace orvane
