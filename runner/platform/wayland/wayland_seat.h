#pragma once

#include "seat_keymap.h"

#include <QObject>

#include <optional>

struct wl_keyboard;
struct wl_seat;

namespace orvane {

class WaylandConnection;

// The seat Orvane's keys and clipboard act on (the compositor's first), and the keymap its keyboard
// reads keys with, followed as the user switches layouts. A seat without a keyboard yet (a headless
// session) has no keymap until one appears.
class WaylandSeat final : public QObject
{
    Q_OBJECT

public:
    // Binds the compositor's first seat; null when it advertises none.
    static std::unique_ptr<WaylandSeat> bind(WaylandConnection &connection);
    ~WaylandSeat() override;

    wl_seat *seat() const { return seat_; }
    // The keymap the seat's keyboard announced last; nothing before any keyboard announced one.
    const std::optional<SeatKeymap> &keymap() const { return keymap_; }

signals:
    void keymapChanged();

private:
    WaylandSeat(WaylandConnection &connection, wl_seat *seat);

    static void onCapabilities(void *data, wl_seat *seat, uint32_t capabilities);
    static void onKeymap(void *data, wl_keyboard *keyboard, uint32_t format, int32_t fd, uint32_t size);

    WaylandConnection &connection_;
    wl_seat *seat_ = nullptr;
    wl_keyboard *keyboard_ = nullptr;
    std::optional<SeatKeymap> keymap_;
};

} // namespace orvane
