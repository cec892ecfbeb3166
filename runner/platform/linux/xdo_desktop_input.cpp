#include "xdo_desktop_input.h"

#include "x11_resources.h"

#include <QCoroFuture>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

#include "x11_headers.h"

#include <array>

namespace orvane {

namespace {

// Between the chord's key events: long enough for the target to see the modifiers go down before the
// letter (libxdo's own default for key sequences).
constexpr useconds_t kChordKeyDelayUs = 12'000;

// The source indication of an activation request: a pager (acting for the user), which window managers
// obey without their focus-stealing checks.
constexpr long kActivationFromPager = 2;

constexpr int kKeymapBytes = 32;
constexpr int kKeycodesPerByte = 8;

// Whether the keycode is bound to one of the eight modifiers in the current modifier mapping.
bool isModifierKey(XModifierKeymap *modifiers, int keycode)
{
    const int total = 8 * modifiers->max_keypermod;
    for (int i = 0; i < total; ++i) {
        if (modifiers->modifiermap[i] == keycode)
            return true;
    }
    return false;
}

QString keyName(Display *display, KeyCode code)
{
    const KeySym symbol = XkbKeycodeToKeysym(display, code, 0, 0);
    const char *name = symbol != NoSymbol ? XKeysymToString(symbol) : nullptr;
    return name ? QString::fromLatin1(name) : QStringLiteral("keycode %1").arg(code);
}

} // namespace

void XdoDesktopInput::XdoDeleter::operator()(xdo *handle) const
{
    xdo_free(handle);
}

XdoDesktopInput::XdoDesktopInput()
    : xdo_(xdo_new(nullptr))
{
    // One thread, kept for the whole run: the connection is only ever used from it, one job at a time.
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
}

XdoDesktopInput::~XdoDesktopInput()
{
    worker_.waitForDone();
}

bool XdoDesktopInput::isAvailable() const
{
    return xdo_ && QGuiApplication::platformName() == QLatin1String("xcb");
}

QCoro::Task<bool> XdoDesktopInput::activate(quint32 window)
{
    if (!xdo_)
        co_return false;
    // The EWMH request itself rather than xdo_activate_window: libxdo 3 first reads the window's desktop
    // and dereferences null when the window has gone (the remembered application quit), crashing us.
    // The window manager switches desktops itself when the window is on another one.
    auto job = QtConcurrent::run(&worker_, [display = xdo_->xdpy, window] {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = kActivationFromPager;
        event.xclient.data.l[1] = CurrentTime;
        const bool sent = XSendEvent(display, DefaultRootWindow(display), False,
                                     SubstructureNotifyMask | SubstructureRedirectMask, &event)
            != 0;
        XFlush(display); // nothing to wait for: whether it worked shows in _NET_ACTIVE_WINDOW
        return sent;
    });
    // Awaited as a local: g++ 12 destroys a temporary inside a co_await expression twice.
    co_return co_await job;
}

QCoro::Task<bool> XdoDesktopInput::nonModifierKeyHeld()
{
    if (!xdo_)
        co_return false;
    auto job = QtConcurrent::run(&worker_, [display = xdo_->xdpy] {
        std::array<char, kKeymapBytes> keys{};
        XQueryKeymap(display, keys.data());
        const std::unique_ptr<XModifierKeymap, decltype(&XFreeModifiermap)> modifiers(
            XGetModifierMapping(display), &XFreeModifiermap);
        for (int byte = 0; byte < kKeymapBytes; ++byte) {
            for (int bit = 0; bit < kKeycodesPerByte; ++bit) {
                const int keycode = byte * kKeycodesPerByte + bit;
                if ((keys[byte] & (1 << bit)) && !(modifiers && isModifierKey(modifiers.get(), keycode)))
                    return true;
            }
        }
        return false;
    });
    co_return co_await job;
}

QCoro::Task<QStringList> XdoDesktopInput::releaseHeldModifiers()
{
    if (!xdo_)
        co_return QStringList{};
    struct Outcome
    {
        QStringList released;
        bool capsLockWasOn = false;
    };
    auto job = QtConcurrent::run(&worker_, [xdo = xdo_.get()] {
        Outcome result;
        charcodemap_t *keys = nullptr;
        int count = 0;
        xdo_get_active_modifiers(xdo, &keys, &count);
        const x11::Reply<charcodemap_t> ownedKeys(keys);
        for (int i = 0; i < count; ++i)
            result.released << keyName(xdo->xdpy, keys[i].code);
        result.capsLockWasOn = (xdo_get_input_state(xdo) & LockMask) != 0;
        if (result.capsLockWasOn)
            result.released << QStringLiteral("Caps_Lock");
        // Sends the key-ups of the held modifiers through XTest and switches Caps Lock off.
        if (!result.released.isEmpty())
            xdo_clear_active_modifiers(xdo, CURRENTWINDOW, keys, count);
        XSync(xdo->xdpy, False);
        return result;
    });
    const Outcome outcome = co_await job;
    capsLockTurnedOff_ = outcome.capsLockWasOn;
    co_return outcome.released;
}

QCoro::Task<> XdoDesktopInput::restoreCapsLock()
{
    if (!xdo_ || !std::exchange(capsLockTurnedOff_, false))
        co_return;
    auto job = QtConcurrent::run(&worker_, [xdo = xdo_.get()] {
        // Down and up separately: as one sequence libxdo would wrap the lock key in modifier changes.
        xdo_send_keysequence_window_down(xdo, CURRENTWINDOW, "Caps_Lock", 0);
        xdo_send_keysequence_window_up(xdo, CURRENTWINDOW, "Caps_Lock", 0);
        XSync(xdo->xdpy, False);
    });
    co_await job;
}

QCoro::Task<bool> XdoDesktopInput::sendChord(QString chord)
{
    if (!xdo_)
        co_return false;
    auto job = QtConcurrent::run(&worker_, [xdo = xdo_.get(), sequence = chord.toLatin1()] {
        // CURRENTWINDOW makes libxdo use XTest (real key events to the focused window); events sent to a
        // named window would be marked synthetic, and terminals ignore those.
        const bool sent
            = xdo_send_keysequence_window(xdo, CURRENTWINDOW, sequence.constData(), kChordKeyDelayUs)
            == XDO_SUCCESS;
        // A round trip, not just a flush: the keys are in the server before the wait for the target's
        // clipboard fetch begins.
        XSync(xdo->xdpy, False);
        return sent;
    });
    co_return co_await job;
}

QCoro::Task<bool> XdoDesktopInput::typeText(QString text, std::chrono::milliseconds perCharacter)
{
    if (!xdo_)
        co_return false;
    const auto delayUs = static_cast<useconds_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(perCharacter).count());
    auto job = QtConcurrent::run(&worker_, [xdo = xdo_.get(), utf8 = text.toUtf8(), delayUs] {
        const bool typed
            = xdo_enter_text_window(xdo, CURRENTWINDOW, utf8.constData(), delayUs) == XDO_SUCCESS;
        XSync(xdo->xdpy, False);
        return typed;
    });
    co_return co_await job;
}

} // namespace orvane
