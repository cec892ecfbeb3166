#pragma once

#include "clipboard_fetch_monitor.h"
#include "core/platform/text_clipboard.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <array>
#include <deque>
#include <memory>

struct zwlr_data_control_device_v1;
struct zwlr_data_control_manager_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace orvane {

class AppLogger;
class WaylandConnection;
class WaylandSeat;

// The seat's clipboard and primary selection through wlr data-control, which needs no keyboard focus:
// Orvane's text is offered from here to every client, Wayland and X11 (through Xwayland) alike. Each
// time a client fetches it the compositor asks this source for the data; that request after the paste
// chord is how a paste is seen to arrive. The protocol does not say which client fetched.
//
// When another client replaces our text, the replacing text is read once and compared with ours, so a
// clipboard manager that re-offers the same text is told apart from a program that put its own there;
// what it holds is kept only for that comparison.
class WaylandClipboard final
    : public QObject
    , public TextClipboard
    , public ClipboardFetchMonitor
{
    Q_OBJECT

public:
    // The longest the replacing client may take to hand over its text for the comparison.
    static constexpr std::chrono::milliseconds kCompareReadLimit{500};

    WaylandClipboard(WaylandConnection &connection, WaylandSeat &seat, zwlr_data_control_manager_v1 *manager,
                     std::shared_ptr<AppLogger> log);
    ~WaylandClipboard() override;

    void setText(const QString &text) override;

    bool owns(Selection selection) const override;
    bool ownerFetchedOurText(Selection selection) const override;
    quint64 fetchCount() const override { return fetches_; }
    QCoro::Task<bool> waitForFetchBy(Selection selection, quint32 window, quint64 mark,
                                     std::chrono::milliseconds limit) override;
    bool offerClipboardTextAsPrimary() override;

signals:
    void fetched();
    // Another client put its own content on `selection` in place of our text.
    void replaced(Selection selection);

private:
    // One selection's state: the source we offer there (null once another client replaced it) and
    // what the other side offers now.
    struct Slot
    {
        zwlr_data_control_source_v1 *source = nullptr;
        zwlr_data_control_offer_v1 *offer = nullptr;
        // Whether the client that replaced our text holds that same text.
        bool holdsOurText = false;
        // Counts the texts we offered here and the comparisons started, so an answer about an older one
        // is dropped.
        quint64 generation = 0;
    };

    Slot &slot(Selection selection) { return slots_[static_cast<std::size_t>(selection)]; }
    const Slot &slot(Selection selection) const { return slots_[static_cast<std::size_t>(selection)]; }
    std::optional<Selection> selectionOf(zwlr_data_control_source_v1 *source) const;
    void offer(Selection selection, const QString &text);
    void forgetSource(Slot &slot);
    void takeOffer(Selection selection, zwlr_data_control_offer_v1 *offer);
    QCoro::Task<> compareWithOurText(Selection selection, zwlr_data_control_offer_v1 *offer,
                                     quint64 generation);

    static void onDataOffer(void *data, zwlr_data_control_device_v1 *device,
                            zwlr_data_control_offer_v1 *offer);
    static void onSelection(void *data, zwlr_data_control_device_v1 *device,
                            zwlr_data_control_offer_v1 *offer);
    static void onPrimarySelection(void *data, zwlr_data_control_device_v1 *device,
                                   zwlr_data_control_offer_v1 *offer);
    static void onFinished(void *data, zwlr_data_control_device_v1 *device);
    static void onSend(void *data, zwlr_data_control_source_v1 *source, const char *mimeType, int32_t fd);
    static void onCancelled(void *data, zwlr_data_control_source_v1 *source);

    WaylandConnection &connection_;
    zwlr_data_control_manager_v1 *manager_ = nullptr;
    zwlr_data_control_device_v1 *device_ = nullptr;
    std::shared_ptr<AppLogger> log_;
    std::array<Slot, 2> slots_{};
    // The MIME types of offers introduced but not yet placed in a selection.
    QHash<zwlr_data_control_offer_v1 *, QStringList> offerTypes_;
    // The text this process last put on the clipboard.
    QString clipboardText_;
    quint64 fetches_ = 0;
    // The latest fetches, enough to cover every fetch one paste waits for.
    struct Fetch
    {
        quint64 number = 0;
        Selection selection = Selection::clipboard;
    };
    std::deque<Fetch> recent_;
};

} // namespace orvane
