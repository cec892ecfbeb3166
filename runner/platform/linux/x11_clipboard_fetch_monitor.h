#pragma once

#include "clipboard_fetch_monitor.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSet>

#include <deque>

struct xcb_connection_t;

namespace orvane {

// Watches the CLIPBOARD and PRIMARY SelectionRequests that reach Qt's selection owner window: each one is
// another application fetching what we put there. It tells the programs apart by the X client that made
// the requesting window, and keeps which of them fetched the text since we last set it. It watches Qt's
// event stream without taking anything out of it, so Qt still answers every request itself. It keeps the
// text we last put on the clipboard, so that PRIMARY can be given the same text without asking the
// clipboard's owner (a clipboard manager may have taken it over since).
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

    bool owns(Selection selection) const override;
    bool ownerFetchedOurText(Selection selection) const override;
    quint64 fetchCount() const override { return fetches_; }
    QCoro::Task<bool> waitForFetchBy(Selection selection, quint32 window, quint64 mark,
                                     std::chrono::milliseconds limit) override;
    bool offerClipboardTextAsPrimary() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void fetched();

private:
    struct Fetch
    {
        quint64 number = 0;
        Selection selection = Selection::clipboard;
        quint32 client = 0;
    };

    // The part of a resource id that names the X client that created it.
    quint32 clientOf(quint32 window) const { return window & ~resourceIdMask_; }
    quint32 atomOf(Selection selection) const;
    bool fetchedBy(Selection selection, quint32 client, quint64 mark) const;
    void onSelectionChanged(Selection selection);

    xcb_connection_t *connection_ = nullptr;
    quint32 clipboardAtom_ = 0;
    quint32 resourceIdMask_ = 0;
    QSet<quint32> textTargets_;
    quint64 fetches_ = 0;
    // The latest fetches, enough to cover every fetch one paste waits for.
    std::deque<Fetch> recent_;
    // Per selection, the clients that fetched our text since it was last set.
    QSet<quint32> clipboardReaders_;
    QSet<quint32> primaryReaders_;
    // The text this process last put on the clipboard.
    QString clipboardText_;
};

} // namespace orvane
