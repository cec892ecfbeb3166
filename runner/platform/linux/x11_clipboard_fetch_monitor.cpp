/*
 * Counts and records the selection requests that pass through Qt's event stream, then answers
 * questions about them. The event filter numbers each CLIPBOARD or PRIMARY request, files it under
 * the requesting client and emits a signal, which wakes any coroutine waiting for a fetch. A
 * caller takes the current count as a mark before it triggers a paste and passes it to the wait,
 * so that older fetches don't count. Qt's clipboard change signal resets the reader sets whenever
 * we become the owner.
 */
#include "x11_clipboard_fetch_monitor.h"

#include "x11_resources.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include "x11_headers.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace orvane {

namespace {

// The top bit of an event's type only says whether it was sent with SendEvent.
constexpr uint8_t kEventTypeMask = 0x7f;
// One paste waits for the fetches of a second at most; a program fetches a handful of times per paste.
constexpr std::size_t kRecentFetches = 64;
// The targets a program asks for when it reads the clipboard as text.
constexpr std::array kTextTargetNames{
    "UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING", "TEXT", "COMPOUND_TEXT"};

quint32 internAtom(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create a missing atom, so a result of 0 means that the request
    // failed, not that the name is unknown.
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const x11::Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : 0;
}

} // namespace

X11ClipboardFetchMonitor::X11ClipboardFetchMonitor(xcb_connection_t *connection)
    : connection_(connection)
{
    if (!connection)
        return;
    // This atom doubles as the sign that monitoring is on: while it is 0 no filter is installed,
    // and the methods that need the connection return early.
    clipboardAtom_ = internAtom(connection, "CLIPBOARD");
    if (clipboardAtom_ == 0)
        return;
    for (const char *name : kTextTargetNames) {
        if (const quint32 atom = internAtom(connection, name))
            textTargets_.insert(atom);
    }
    // The server gives each client its own range of ids, and the mask covers the bits that vary
    // within it. With a mask of 0x1fffff, window 0x3a00007 belongs to client 0x3a00000.
    resourceIdMask_ = xcb_get_setup(connection)->resource_id_mask;
    QCoreApplication::instance()->installNativeEventFilter(this);
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            onSelectionChanged(Selection::clipboard);
        else if (mode == QClipboard::Selection)
            onSelectionChanged(Selection::primary);
    });
}

X11ClipboardFetchMonitor::~X11ClipboardFetchMonitor()
{
    if (clipboardAtom_ != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11ClipboardFetchMonitor::owns(Selection selection) const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return selection == Selection::clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection();
}

quint32 X11ClipboardFetchMonitor::atomOf(Selection selection) const
{
    return selection == Selection::clipboard ? clipboardAtom_ : quint32{XCB_ATOM_PRIMARY};
}

void X11ClipboardFetchMonitor::onSelectionChanged(Selection selection)
{
    // Only a text of ours starts afresh; another program taking the selection over changes nothing about
    // who read ours.
    if (!owns(selection))
        return;
    if (selection == Selection::clipboard) {
        clipboardReaders_.clear();
        // Our own content: Qt answers from memory, without asking the X server.
        clipboardText_ = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    } else {
        primaryReaders_.clear();
    }
}

bool X11ClipboardFetchMonitor::ownerFetchedOurText(Selection selection) const
{
    const QSet<quint32> &readers = selection == Selection::clipboard ? clipboardReaders_ : primaryReaders_;
    if (clipboardAtom_ == 0 || readers.isEmpty())
        return false;
    // Asked of the server, because the owner may be another program by now. It need not use the
    // window it fetched with, so clients are compared, not windows.
    const auto cookie = xcb_get_selection_owner(connection_, atomOf(selection));
    const x11::Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection_, cookie, nullptr));
    return reply && reply->owner != XCB_NONE && readers.contains(clientOf(reply->owner));
}

bool X11ClipboardFetchMonitor::offerClipboardTextAsPrimary()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboardAtom_ == 0 || clipboardText_.isEmpty() || !clipboard->supportsSelection())
        return false;
    // Taking PRIMARY over sets off the change signal, which empties its reader set, so earlier
    // readers of PRIMARY don't count for this text.
    clipboard->setText(clipboardText_, QClipboard::Selection);
    return owns(Selection::primary);
}

bool X11ClipboardFetchMonitor::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & kEventTypeMask) != XCB_SELECTION_REQUEST)
        return false;
    const auto *request = static_cast<const xcb_selection_request_event_t *>(message);
    const bool clipboard = request->selection == clipboardAtom_;
    if (clipboard || request->selection == XCB_ATOM_PRIMARY) {
        const quint32 client = clientOf(request->requestor);
        // Numbers start at 1, so a mark of 0 covers every fetch still in the list. The counter
        // goes on when old entries are dropped, which keeps earlier marks valid.
        recent_.push_back({++fetches_, clipboard ? Selection::clipboard : Selection::primary, client});
        if (recent_.size() > kRecentFetches)
            recent_.pop_front();
        // A request for another target, such as TARGETS, counts as a fetch but doesn't make the
        // client a reader of the text.
        if (textTargets_.contains(request->target))
            (clipboard ? clipboardReaders_ : primaryReaders_).insert(client);
        // Emitted after the recording, since a waiter that resumes looks in the list at once.
        emit fetched();
    }
    return false; // Qt's clipboard answers the request
}

bool X11ClipboardFetchMonitor::fetchedBy(Selection selection, quint32 client, quint64 mark) const
{
    return std::any_of(recent_.begin(), recent_.end(), [&](const Fetch &fetch) {
        return fetch.number > mark && fetch.selection == selection && fetch.client == client;
    });
}

QCoro::Task<bool> X11ClipboardFetchMonitor::waitForFetchBy(Selection selection, quint32 window, quint64 mark,
                                                           std::chrono::milliseconds limit)
{
    const quint32 client = clientOf(window);
    const QDeadlineTimer deadline(limit);
    // Checked before the first wait too: the fetch may have come between taking the mark and this
    // call, and its signal would not come again.
    while (!fetchedBy(selection, client, mark)) {
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        if (left.count() <= 0)
            co_return false;
        // Any client's fetch ends this wait, so the loop checks again with the time that remains:
        // with a limit of 1000 ms, a stranger's fetch after 300 ms leaves 700.
        co_await qCoro(this, &X11ClipboardFetchMonitor::fetched, left);
    }
    co_return true;
}

} // namespace orvane
