#pragma once

#include "fn_key_source.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

namespace orvane {

// The Fn key on X11: the key whose keysym is XF86Fn or, failing that, XF86WakeUp (what many laptops'
// Fn key reports), grabbed on the root window with any modifiers, so its presses come to us and to
// nothing else. Events are read from Qt's own connection through a native event filter.
class X11FnKeySource final
    : public FnKeySource
    , public QAbstractNativeEventFilter
{
public:
    // `x11` is Qt's X connection; null without an X session (then no key is ever found).
    explicit X11FnKeySource(const QNativeInterface::QX11Application *x11);
    ~X11FnKeySource() override;

    X11FnKeySource(const X11FnKeySource &) = delete;
    X11FnKeySource &operator=(const X11FnKeySource &) = delete;

    StartResult start(KeyHandler onKey) override;
    void stop() override;
    QString keyName() const override { return keyName_; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    Display *display_;
    xcb_connection_t *connection_;
    quint32 root_ = 0;
    quint8 keycode_ = 0;
    QString keyName_;
    bool grabbed_ = false;
    KeyHandler onKey_;
};

} // namespace orvane
