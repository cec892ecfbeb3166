#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

namespace orvane::x11 {

// The top bit of an event's type only says that a client, not the server, sent it.
inline constexpr uint8_t kEventTypeMask = 0x7f;

// The key press or release in a native event from Qt's X connection, or null for any other event.
inline const xcb_key_press_event_t *keyEvent(const QByteArray &eventType, void *message)
{
    if (eventType != "xcb_generic_event_t")
        return nullptr;
    const uint8_t type = static_cast<const xcb_generic_event_t *>(message)->response_type & kEventTypeMask;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return nullptr;
    return static_cast<const xcb_key_press_event_t *>(message);
}

inline bool isPress(const xcb_key_press_event_t *key)
{
    return (key->response_type & kEventTypeMask) == XCB_KEY_PRESS;
}

} // namespace orvane::x11
