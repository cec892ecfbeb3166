/*
 * Follows one seat of the compositor and keeps the latest keymap its keyboard announced. Binding
 * the seat leads to a capabilities event, which makes or releases the keyboard object; that
 * object's keymap event then replaces the stored keymap and emits keymapChanged(). Two round trips
 * after bind() are therefore needed before a keymap can be expected.
 */
#include "wayland_seat.h"

#include "wayland_connection.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

namespace orvane {

namespace {

// A keymap far larger than any real one is not read.
constexpr uint32_t kLargestKeymap = 1u << 20;

// The keymap text behind a keymap event's descriptor, which is ours to close.
QByteArray readKeymap(int fd, uint32_t size)
{
    QByteArray text;
    // An empty or oversized keymap gives empty text, as a failed mapping does; the descriptor is
    // closed in each case.
    if (size > 0 && size <= kLargestKeymap) {
        void *mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            // This constructor copies the bytes, so the text outlives the mapping.
            text = QByteArray(static_cast<const char *>(mapped), static_cast<qsizetype>(size));
            ::munmap(mapped, size);
        }
    }
    ::close(fd);
    return text;
}

} // namespace

std::unique_ptr<WaylandSeat> WaylandSeat::bind(WaylandConnection &connection)
{
    // Version 5 has everything used here and releases its keyboard properly.
    auto *seat = static_cast<wl_seat *>(connection.bind(wl_seat_interface, 5));
    if (!seat)
        return nullptr;
    return std::unique_ptr<WaylandSeat>(new WaylandSeat(connection, seat));
}

WaylandSeat::WaylandSeat(WaylandConnection &connection, wl_seat *seat)
    : connection_(connection)
    , seat_(seat)
{
    // Static because libwayland keeps the pointer to the listener, not a copy of it.
    static const wl_seat_listener listener{
        .capabilities = &WaylandSeat::onCapabilities,
        .name = [](void *, wl_seat *, const char *) {},
    };
    wl_seat_add_listener(seat_, &listener, this);
}

WaylandSeat::~WaylandSeat()
{
    // The keyboard came from the seat, so it is released first.
    if (keyboard_)
        wl_keyboard_release(keyboard_);
    wl_seat_release(seat_);
}

void WaylandSeat::onCapabilities(void *data, wl_seat *seat, uint32_t capabilities)
{
    static const wl_keyboard_listener listener{
        .keymap = &WaylandSeat::onKeymap,
        .enter = [](void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *) {},
        .leave = [](void *, wl_keyboard *, uint32_t, wl_surface *) {},
        .key = [](void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t) {},
        .modifiers = [](void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
        .repeat_info = [](void *, wl_keyboard *, int32_t, int32_t) {},
    };
    auto *self = static_cast<WaylandSeat *>(data);
    // The event can come again at any time. Comparing the bit with `keyboard_` means a repeat
    // neither makes a second keyboard nor releases one twice.
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    // The keymap is all we want of the keyboard: keys reach only the client with the focus, never us.
    if (hasKeyboard && !self->keyboard_) {
        self->keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->keyboard_, &listener, self);
        self->connection_.flush();
    } else if (!hasKeyboard && self->keyboard_) {
        wl_keyboard_release(self->keyboard_);
        // `keymap_` is left as it is, so keymap() goes on giving the last one announced.
        self->keyboard_ = nullptr;
    }
}

void WaylandSeat::onKeymap(void *data, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size)
{
    auto *self = static_cast<WaylandSeat *>(data);
    // Read before the format is checked, because reading is also what closes the descriptor.
    const QByteArray text = readKeymap(fd, size);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
        return;
    auto keymap = SeatKeymap::fromText(text);
    // Text that gives no keymap leaves the old one in place, and the same text again does not emit
    // the signal.
    if (!keymap || (self->keymap_ && self->keymap_->text() == keymap->text()))
        return;
    self->keymap_ = std::move(keymap);
    emit self->keymapChanged();
}

} // namespace orvane
