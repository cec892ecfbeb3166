#include "x11_clipboard_fetch_monitor.h"

#include "x11_resources.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCoroSignal>
#include <QGuiApplication>

#include "x11_headers.h"

namespace orvane {

namespace {

// The top bit of an event's type only says whether it was sent with SendEvent.
constexpr uint8_t kEventTypeMask = 0x7f;

} // namespace

X11ClipboardFetchMonitor::X11ClipboardFetchMonitor(xcb_connection_t *connection)
{
    if (!connection)
        return;
    constexpr char kClipboard[] = "CLIPBOARD";
    const auto cookie = xcb_intern_atom(connection, 0, sizeof(kClipboard) - 1, kClipboard);
    const x11::Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    if (!reply)
        return;
    clipboardAtom_ = reply->atom;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ClipboardFetchMonitor::~X11ClipboardFetchMonitor()
{
    if (clipboardAtom_ != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11ClipboardFetchMonitor::ownsClipboard() const
{
    return QGuiApplication::clipboard()->ownsClipboard();
}

bool X11ClipboardFetchMonitor::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & kEventTypeMask) != XCB_SELECTION_REQUEST)
        return false;
    const auto *request = static_cast<const xcb_selection_request_event_t *>(message);
    if (request->selection == clipboardAtom_) {
        ++fetches_;
        emit fetched();
    }
    return false; // Qt's clipboard answers the request
}

QCoro::Task<bool> X11ClipboardFetchMonitor::waitForFetchAfter(quint64 mark, std::chrono::milliseconds limit)
{
    if (fetches_ > mark)
        co_return true;
    co_await qCoro(this, &X11ClipboardFetchMonitor::fetched, limit);
    co_return fetches_ > mark;
}

} // namespace orvane
