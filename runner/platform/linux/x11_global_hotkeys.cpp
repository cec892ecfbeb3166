#include "x11_global_hotkeys.h"

#include "hid_usage_keycodes.h"
#include "x11_key_event.h"
#include "x11_resources.h"

#include <QCoreApplication>

#include "x11_headers.h"

namespace orvane {

namespace {

constexpr uint8_t kBadAccess = 10;
// The eight modifier bits of an event's state; the rest are pointer buttons.
constexpr quint16 kModifierBits = 0xff;

// The modifier bit that holds a key with `keysym`, or 0 when no modifier does.
quint16 modifierBitOf(Display *display, const XModifierKeymap *map, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0)
        return 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int slot = 0; slot < map->max_keypermod; ++slot) {
            if (map->modifiermap[modifier * map->max_keypermod + slot] == code)
                return static_cast<quint16>(1u << modifier);
        }
    }
    return 0;
}

} // namespace

X11GlobalHotkeys::X11GlobalHotkeys(const QNativeInterface::QX11Application &x11)
    : display_(x11.display())
    , connection_(x11.connection())
    , root_(xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root)
{
    // Without it a held key arrives as pairs of release and press, which would read as letting go and
    // pressing again.
    XkbSetDetectableAutoRepeat(display_, True, nullptr);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalHotkeys::~X11GlobalHotkeys()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    unregisterAll();
}

X11GlobalHotkeys::ModifierBits X11GlobalHotkeys::modifierBits() const
{
    // Asked each time: the user may remap the modifiers while we run.
    XModifierKeymap *map = XGetModifierMapping(display_);
    if (!map)
        return {.numLock = XCB_MOD_MASK_2, .super = XCB_MOD_MASK_4};
    ModifierBits bits{.numLock = modifierBitOf(display_, map, XK_Num_Lock),
                      .super = modifierBitOf(display_, map, XK_Super_L)};
    XFreeModifiermap(map);
    if (bits.super == 0)
        bits.super = XCB_MOD_MASK_4;
    return bits;
}

std::optional<quint8> X11GlobalHotkeys::keycodeFor(quint32 usbHidUsage) const
{
    const auto evdev = evdevCodeForHidUsage(usbHidUsage);
    if (!evdev)
        return std::nullopt;
    const int keycode = *evdev + kEvdevToXKeycode;
    const xcb_setup_t *setup = xcb_get_setup(connection_);
    if (keycode < setup->min_keycode || keycode > setup->max_keycode)
        return std::nullopt;
    // A key the layout gives no symbol to cannot be typed, so it cannot be a hotkey either.
    if (XkbKeycodeToKeysym(display_, static_cast<KeyCode>(keycode), 0, 0) == NoSymbol)
        return std::nullopt;
    return static_cast<quint8>(keycode);
}

GlobalHotkeyComponent::Registration X11GlobalHotkeys::registerHotkey(const HotkeyDefinition &definition,
                                                                     Callback onPressed, Callback onReleased)
{
    const auto keycode = keycodeFor(definition.usbHidUsage);
    if (!keycode)
        return {.failure = QStringLiteral("the key has no key code in the current keyboard layout")};
    const ModifierBits bits = modifierBits();
    lockBits_ = static_cast<quint16>(bits.numLock | XCB_MOD_MASK_LOCK);
    quint16 modifiers = 0;
    if (definition.shift)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (definition.control)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (definition.alt)
        modifiers |= XCB_MOD_MASK_1;
    if (definition.meta)
        modifiers |= bits.super;

    for (const auto &[id, hotkey] : hotkeys_) {
        // X would let us grab it twice; only one of them could ever see the press.
        if (hotkey.keycode == *keycode && hotkey.modifiers == modifiers)
            return {.failure = QStringLiteral("another dictation mode already uses this combination")};
    }

    QList<quint16> variants{modifiers, static_cast<quint16>(modifiers | XCB_MOD_MASK_LOCK)};
    if (bits.numLock != 0)
        variants << static_cast<quint16>(modifiers | bits.numLock)
                 << static_cast<quint16>(modifiers | bits.numLock | XCB_MOD_MASK_LOCK);
    QList<quint16> grabbed;
    if (const QString failure = grabAll(*keycode, variants, grabbed); !failure.isEmpty())
        return {.failure = failure};

    const HotkeyId id = nextId_++;
    hotkeys_[id] = {.keycode = *keycode,
                    .modifiers = modifiers,
                    .grabbed = grabbed,
                    .onPressed = std::move(onPressed),
                    .onReleased = std::move(onReleased)};
    return {.id = id};
}

QString X11GlobalHotkeys::grabAll(quint8 keycode, const QList<quint16> &variants, QList<quint16> &grabbed)
{
    // All requests go out first and are then checked one by one: one round trip, not four.
    QList<xcb_void_cookie_t> cookies;
    for (const quint16 variant : variants)
        cookies << xcb_grab_key_checked(connection_, 0, root_, variant, keycode, XCB_GRAB_MODE_ASYNC,
                                        XCB_GRAB_MODE_ASYNC);
    QString failure;
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        const x11::Reply<xcb_generic_error_t> error(xcb_request_check(connection_, cookies[i]));
        if (!error) {
            grabbed << variants[i];
        } else if (failure.isEmpty()) {
            failure = error->error_code == kBadAccess
                ? QStringLiteral("another application already uses this combination")
                : QStringLiteral("the X server refused the key grab (error %1)").arg(error->error_code);
        }
    }
    if (!failure.isEmpty()) {
        // All or nothing: a half-grabbed combination would work only with some locks on.
        ungrab(keycode, grabbed);
        grabbed.clear();
    }
    return failure;
}

void X11GlobalHotkeys::ungrab(quint8 keycode, const QList<quint16> &variants)
{
    for (const quint16 variant : variants)
        xcb_ungrab_key(connection_, keycode, root_, variant);
    xcb_flush(connection_); // nothing to wait for; the server only has to see it
}

void X11GlobalHotkeys::unregisterHotkey(HotkeyId id)
{
    const auto found = hotkeys_.find(id);
    if (found == hotkeys_.end())
        return;
    ungrab(found->second.keycode, found->second.grabbed);
    hotkeys_.erase(found);
}

void X11GlobalHotkeys::unregisterAll()
{
    for (const auto &[id, hotkey] : std::exchange(hotkeys_, {}))
        ungrab(hotkey.keycode, hotkey.grabbed);
}

bool X11GlobalHotkeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    const auto *key = x11::keyEvent(eventType, message);
    if (!key || key->event != root_)
        return false;
    for (auto &[id, hotkey] : hotkeys_) {
        if (hotkey.keycode != key->detail)
            continue;
        if (x11::isPress(key)) {
            if ((key->state & kModifierBits & ~lockBits_) != hotkey.modifiers)
                continue;
            if (hotkey.down)
                return true; // a repeat of the held key
            hotkey.down = true;
            // Copied first: the callback may unregister this hotkey.
            const Callback onPressed = hotkey.onPressed;
            if (onPressed)
                onPressed();
            return true;
        }
        // The release ends the press whatever modifiers are still held: the user may let go of them
        // first.
        if (!hotkey.down)
            continue;
        hotkey.down = false;
        const Callback onReleased = hotkey.onReleased;
        if (onReleased)
            onReleased();
        return true;
    }
    return false;
}

} // namespace orvane
