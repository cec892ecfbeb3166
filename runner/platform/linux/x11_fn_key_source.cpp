#include "x11_fn_key_source.h"

#include "x11_key_event.h"
#include "x11_resources.h"

#include <QCoreApplication>

#include "x11_headers.h"

namespace orvane {

namespace {

// Tried in this order: a real Fn keysym first, then the one many laptops' Fn key sends.
constexpr const char *kFnKeysyms[] = {"XF86Fn", "XF86WakeUp"};

} // namespace

X11FnKeySource::X11FnKeySource(const QNativeInterface::QX11Application *x11)
    : display_(x11 ? x11->display() : nullptr)
    , connection_(x11 ? x11->connection() : nullptr)
{
    if (connection_)
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

X11FnKeySource::~X11FnKeySource()
{
    stop();
}

FnKeySource::StartResult X11FnKeySource::start(KeyHandler onKey)
{
    stop();
    keycode_ = 0;
    for (const char *name : kFnKeysyms) {
        const KeySym symbol = XStringToKeysym(name);
        const KeyCode code = display_ && symbol != NoSymbol ? XKeysymToKeycode(display_, symbol) : 0;
        if (code != 0) {
            keycode_ = code;
            keyName_ = QString::fromLatin1(name);
            break;
        }
    }
    if (keycode_ == 0)
        return StartResult::noFnKey;

    // Without detectable auto-repeat a held key arrives as pairs of release and press, which would read
    // as the user letting go and pressing again.
    XkbSetDetectableAutoRepeat(display_, True, nullptr);
    // Any modifiers: Fn held together with Shift or with Num Lock on is still Fn. Owner events off: the
    // key is reported on the root window even while one of our own windows has the focus (with them on,
    // it would go to that window and be missed here).
    const auto cookie = xcb_grab_key_checked(connection_, 0, root_, XCB_MOD_MASK_ANY, keycode_,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const x11::Reply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
    if (error)
        return StartResult::grabRefused; // BadAccess: another client grabbed it first
    grabbed_ = true;
    onKey_ = std::move(onKey);
    QCoreApplication::instance()->installNativeEventFilter(this);
    return StartResult::grabbed;
}

void X11FnKeySource::stop()
{
    if (!grabbed_)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_ungrab_key(connection_, keycode_, root_, XCB_MOD_MASK_ANY);
    xcb_flush(connection_); // no reply to wait for; the server only has to see it
    grabbed_ = false;
    onKey_ = {};
}

bool X11FnKeySource::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    const auto *key = x11::keyEvent(eventType, message);
    if (!key || key->detail != keycode_ || key->event != root_)
        return false;
    // Copied first: the handler may stop monitoring, which clears it.
    const KeyHandler handler = onKey_;
    if (handler)
        handler(x11::isPress(key));
    return true; // the grabbed key is ours alone
}

} // namespace orvane
