/*
 * Offers text on the clipboard and the primary selection and watches what becomes of it. setText()
 * stores the text and offer() announces a source for it; onSend() then hands the text to a
 * requesting client, records the fetch and wakes waitForFetchBy(). When the compositor cancels a
 * source, onCancelled() empties its slot, and an offer that takeOffer() receives while the slot
 * has no source is read and compared with the stored text. The two slots hold this state per
 * selection, and a generation number in each keeps late comparisons from overwriting newer
 * results.
 */
#include "wayland_clipboard.h"

#include "pipe_reader.h"
#include "pipe_writer.h"
#include "wayland_connection.h"
#include "wayland_seat.h"

#include "core/logging/app_logger.h"
#include "core/utils/detach.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QPointer>

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace orvane {

namespace {

// The names text goes by: the MIME types of Wayland clients and the targets X11 clients ask Xwayland for.
constexpr std::array kTextTypes{"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT", "STRING"};
// The ones another client's text is read as, best first.
constexpr std::array kReadableTextTypes{"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};
// One paste waits for the fetches of a second at most; a program fetches a handful of times per paste.
constexpr std::size_t kRecentFetches = 64;
// The primary selection came with the second version of data-control.
constexpr quint32 kPrimarySelectionVersion = 2;

} // namespace

// Takes over `manager`, which the destructor destroys. The connection is kept by reference and
// must outlive this object, because the destructor still sends requests over it.
WaylandClipboard::WaylandClipboard(WaylandConnection &connection, WaylandSeat &seat,
                                   zwlr_data_control_manager_v1 *manager, std::shared_ptr<AppLogger> log)
    : connection_(connection)
    , manager_(manager)
    , device_(zwlr_data_control_manager_v1_get_data_control(manager, seat.seat()))
    , log_(std::move(log))
{
    // A client that asks for the text and closes its end before reading it would otherwise end this
    // process with SIGPIPE on the write; the write reports EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Static because libwayland keeps the pointer to a listener rather than a copy of it.
    static const zwlr_data_control_device_v1_listener listener{
        .data_offer = &WaylandClipboard::onDataOffer,
        .selection = &WaylandClipboard::onSelection,
        .finished = &WaylandClipboard::onFinished,
        .primary_selection = &WaylandClipboard::onPrimarySelection,
    };
    zwlr_data_control_device_v1_add_listener(device_, &listener, this);
    connection_.flush();
}

WaylandClipboard::~WaylandClipboard()
{
    for (Slot &each : slots_) {
        forgetSource(each);
        if (each.offer)
            zwlr_data_control_offer_v1_destroy(each.offer);
    }
    // offerTypes_ keeps an offer's entry after it is placed in a slot, until another offer
    // replaces it. Offers held by a slot were destroyed above and are skipped here, or they would
    // be destroyed twice.
    for (auto it = offerTypes_.cbegin(); it != offerTypes_.cend(); ++it) {
        if (std::none_of(slots_.begin(), slots_.end(),
                         [&](const Slot &each) { return each.offer == it.key(); }))
            zwlr_data_control_offer_v1_destroy(it.key());
    }
    // Null once onFinished() has destroyed the device.
    if (device_)
        zwlr_data_control_device_v1_destroy(device_);
    zwlr_data_control_manager_v1_destroy(manager_);
    connection_.flush();
}

void WaylandClipboard::setText(const QString &text)
{
    clipboardText_ = text;
    offer(Selection::clipboard, text);
}

bool WaylandClipboard::owns(Selection selection) const
{
    return slot(selection).source != nullptr;
}

// False while the comparison is still running and when it could not read the text, so false does
// not prove that the texts differ.
bool WaylandClipboard::ownerFetchedOurText(Selection selection) const
{
    return !owns(selection) && slot(selection).holdsOurText;
}

bool WaylandClipboard::offerClipboardTextAsPrimary()
{
    // Asking a device of version 1 for the primary selection would be a protocol error, which ends
    // the whole connection.
    if (!device_ || clipboardText_.isEmpty()
        || WaylandConnection::versionOf(device_) < kPrimarySelectionVersion)
        return false;
    offer(Selection::primary, clipboardText_);
    return true;
}

// `mark` is a fetchCount() value from before the paste. With a mark of 7, the fetch numbered 8
// counts and number 7 does not. The window argument is ignored.
QCoro::Task<bool> WaylandClipboard::waitForFetchBy(Selection selection, quint32, quint64 mark,
                                                   std::chrono::milliseconds limit)
{
    // The compositor does not say which client fetched: any fetch after the mark counts.
    const auto fetchedSince = [&] {
        return std::any_of(recent_.begin(), recent_.end(), [&](const Fetch &fetch) {
            return fetch.number > mark && fetch.selection == selection;
        });
    };
    const QDeadlineTimer deadline(limit);
    // Looking before waiting catches a fetch that came between taking the mark and this call. The
    // signal also fires for the other selection, hence the loop with the time that is left.
    while (!fetchedSince()) {
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        if (left.count() <= 0)
            co_return false;
        co_await qCoro(this, &WaylandClipboard::fetched, left);
    }
    co_return true;
}

std::optional<Selection> WaylandClipboard::selectionOf(zwlr_data_control_source_v1 *source) const
{
    for (const Selection selection : {Selection::clipboard, Selection::primary}) {
        // The null check keeps a null source from matching a slot that has none.
        if (source && slot(selection).source == source)
            return selection;
    }
    return std::nullopt;
}

// `text` serves only for the length in the log; the data sent later comes from clipboardText_, so
// callers set that first.
void WaylandClipboard::offer(Selection selection, const QString &text)
{
    if (!device_) {
        log_->warning(QStringLiteral("[Orvane] The compositor ended the clipboard's data control; the text "
                                     "reaches no other application"));
        return;
    }
    static const zwlr_data_control_source_v1_listener listener{
        .send = &WaylandClipboard::onSend,
        .cancelled = &WaylandClipboard::onCancelled,
    };
    Slot &target = slot(selection);
    // libwayland drops events for a destroyed proxy, so replacing our own source brings no
    // onCancelled() and no replaced() signal.
    forgetSource(target);
    target.source = zwlr_data_control_manager_v1_create_data_source(manager_);
    zwlr_data_control_source_v1_add_listener(target.source, &listener, this);
    // The types must be announced before the source is set as a selection; the protocol treats a
    // later one as an error.
    for (const char *type : kTextTypes)
        zwlr_data_control_source_v1_offer(target.source, type);
    if (selection == Selection::clipboard)
        zwlr_data_control_device_v1_set_selection(device_, target.source);
    else
        zwlr_data_control_device_v1_set_primary_selection(device_, target.source);
    target.holdsOurText = false;
    // Makes a comparison still under way stale, so its result cannot set holdsOurText for the new
    // text.
    ++target.generation;
    connection_.flush();
    log_->debug(QStringLiteral("[Orvane] Offered %1 characters on the %2")
                    .arg(text.size())
                    .arg(selection == Selection::clipboard ? QStringLiteral("clipboard")
                                                           : QStringLiteral("primary selection")));
}

void WaylandClipboard::forgetSource(Slot &target)
{
    if (target.source) {
        zwlr_data_control_source_v1_destroy(target.source);
        target.source = nullptr;
    }
}

// The slot owns the offer from here on and destroys the one it held before. A null offer means
// that the selection is now empty.
void WaylandClipboard::takeOffer(Selection selection, zwlr_data_control_offer_v1 *offer)
{
    Slot &target = slot(selection);
    if (target.offer && target.offer != offer) {
        offerTypes_.remove(target.offer);
        zwlr_data_control_offer_v1_destroy(target.offer);
    }
    target.offer = offer;
    // The compositor shows every data control the new selection, ours included.
    if (target.source || !offer || clipboardText_.isEmpty())
        return;
    target.holdsOurText = false;
    // If comparison 4 is still reading when this one starts as 5, the result of 4 no longer
    // matches the slot and is dropped.
    detach(compareWithOurText(selection, offer, ++target.generation), log_,
           QStringLiteral("compare the replacing clipboard text"));
}

// A QCoro task runs at once up to its first wait, so the offer is used while it is certainly
// alive. After the wait only the generation is consulted, since the offer may be gone by then.
QCoro::Task<> WaylandClipboard::compareWithOurText(Selection selection, zwlr_data_control_offer_v1 *offer,
                                                   quint64 generation)
{
    const QStringList types = offerTypes_.value(offer);
    // Follows our order, not the client's: an offer of text/plain and UTF8_STRING is read as
    // UTF8_STRING.
    const auto type = std::find_if(kReadableTextTypes.begin(), kReadableTextTypes.end(),
                                   [&](const char *name) { return types.contains(QLatin1String(name)); });
    int pipeEnds[2];
    // Without a readable type no pipe is opened. Either way out leaves holdsOurText false, as
    // takeOffer() set it.
    if (type == kReadableTextTypes.end() || ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        co_return;
    // libwayland duplicates the descriptor when it queues the request, so our write end can be
    // closed right away. It has to be, or the read end would never see the end of the data.
    zwlr_data_control_offer_v1_receive(offer, *type, pipeEnds[1]);
    ::close(pipeEnds[1]);
    connection_.flush();
    // A copy taken before the wait, because setText() may change clipboardText_ meanwhile.
    const QByteArray ours = clipboardText_.toUtf8();
    const QPointer<WaylandClipboard> self(this);
    const std::optional<QByteArray> theirs
        = co_await PipeReader::readAll(pipeEnds[0], ours.size(), kCompareReadLimit);
    // The clipboard may be destroyed during the wait, and its members must not be touched then.
    if (!self)
        co_return;
    Slot &target = slot(selection);
    if (target.generation == generation)
        target.holdsOurText = theirs && *theirs == ours;
}

void WaylandClipboard::onDataOffer(void *data, zwlr_data_control_device_v1 *,
                                   zwlr_data_control_offer_v1 *offer)
{
    static const zwlr_data_control_offer_v1_listener listener{
        .offer =
            [](void *data, zwlr_data_control_offer_v1 *offer, const char *mimeType) {
                auto *self = static_cast<WaylandClipboard *>(data);
                self->offerTypes_[offer] << QString::fromUtf8(mimeType);
            },
    };
    auto *self = static_cast<WaylandClipboard *>(data);
    // The offer's type events follow this event and the selection event comes after them, so the
    // entry and the listener must be in place before this handler returns.
    self->offerTypes_.insert(offer, {});
    zwlr_data_control_offer_v1_add_listener(offer, &listener, self);
}

void WaylandClipboard::onSelection(void *data, zwlr_data_control_device_v1 *,
                                   zwlr_data_control_offer_v1 *offer)
{
    static_cast<WaylandClipboard *>(data)->takeOffer(Selection::clipboard, offer);
}

void WaylandClipboard::onPrimarySelection(void *data, zwlr_data_control_device_v1 *,
                                          zwlr_data_control_offer_v1 *offer)
{
    static_cast<WaylandClipboard *>(data)->takeOffer(Selection::primary, offer);
}

// With device_ null, later calls to offer() log a warning and return. Sources and offers still
// held are released by the destructor.
void WaylandClipboard::onFinished(void *data, zwlr_data_control_device_v1 *device)
{
    auto *self = static_cast<WaylandClipboard *>(data);
    self->log_->warning(QStringLiteral("[Orvane] The compositor ended the clipboard's data control"));
    zwlr_data_control_device_v1_destroy(device);
    self->device_ = nullptr;
}

// The requested MIME type is ignored: the same UTF-8 bytes answer all the announced types, on both
// selections.
void WaylandClipboard::onSend(void *data, zwlr_data_control_source_v1 *source, const char *, int32_t fd)
{
    auto *self = static_cast<WaylandClipboard *>(data);
    const auto selection = self->selectionOf(source);
    // The descriptor belongs to this process now; closing it gives the requesting client an end of
    // data instead of a hang.
    if (!selection) {
        ::close(fd);
        return;
    }
    // Recorded before fetched() is emitted, so a waiter woken by the signal finds it. Numbers
    // start at 1, so a mark of 0 covers them all.
    self->recent_.push_back({++self->fetches_, *selection});
    if (self->recent_.size() > kRecentFetches)
        self->recent_.pop_front();
    PipeWriter::start(fd, self->clipboardText_.toUtf8(), self);
    emit self->fetched();
}

void WaylandClipboard::onCancelled(void *data, zwlr_data_control_source_v1 *source)
{
    auto *self = static_cast<WaylandClipboard *>(data);
    const auto selection = self->selectionOf(source);
    zwlr_data_control_source_v1_destroy(source);
    if (selection) {
        // Cleared before the signal, so a slot connected to replaced() already sees owns() return
        // false.
        self->slot(*selection).source = nullptr;
        emit self->replaced(*selection);
    }
}

} // namespace orvane
