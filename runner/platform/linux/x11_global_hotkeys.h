#pragma once

#include "core/platform/global_hotkey_component.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>

#include <map>
#include <optional>

namespace orvane {

// System-wide hotkeys on X11: each combination is a passive key grab on the root window, taken for
// every Num Lock and Caps Lock state so that those locks never break it. Presses and releases are read
// from Qt's own X connection through a native event filter: they arrive on the main thread like every
// other event, with no second connection or thread to keep in step. Detectable auto-repeat is on, so a
// held key gives one press and one release.
class X11GlobalHotkeys final
    : public GlobalHotkeyComponent
    , public QAbstractNativeEventFilter
{
public:
    // `x11` must have a live connection.
    explicit X11GlobalHotkeys(const QNativeInterface::QX11Application &x11);
    ~X11GlobalHotkeys() override;

    X11GlobalHotkeys(const X11GlobalHotkeys &) = delete;
    X11GlobalHotkeys &operator=(const X11GlobalHotkeys &) = delete;

    Registration registerHotkey(const HotkeyDefinition &definition, Callback onPressed,
                                Callback onReleased) override;
    void unregisterHotkey(HotkeyId id) override;
    void unregisterAll() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Hotkey
    {
        quint8 keycode = 0;
        quint16 modifiers = 0;
        // Every lock variant grabbed for it, so the same set is given back.
        QList<quint16> grabbed{};
        Callback onPressed{};
        Callback onReleased{};
        bool down = false;
    };
    struct ModifierBits
    {
        quint16 numLock = 0;
        quint16 super = 0;
    };

    ModifierBits modifierBits() const;
    std::optional<quint8> keycodeFor(quint32 usbHidUsage) const;
    // Grabs every variant or none; empty on success, else why not.
    QString grabAll(quint8 keycode, const QList<quint16> &variants, QList<quint16> &grabbed);
    void ungrab(quint8 keycode, const QList<quint16> &variants);

    Display *display_;
    xcb_connection_t *connection_;
    quint32 root_ = 0;
    quint16 lockBits_ = 0;
    HotkeyId nextId_ = 1;
    std::map<HotkeyId, Hotkey> hotkeys_;
};

} // namespace orvane
