#include "desktop_integration.h"

#include "button_handler.h"
#include "dictation_overlay.h"
#include "fn_key_channel_handler.h"
#include "fn_key_monitor.h"
#include "launch/graphical_session.h"
#include "paste_channel_handler.h"
#include "paste_simulator.h"
#include "platform/linux/x11_clipboard_fetch_monitor.h"
#include "platform/linux/x11_fn_key_source.h"
#include "platform/linux/x11_global_hotkeys.h"
#include "platform/linux/x11_window_system.h"
#include "platform/linux/xdo_desktop_input.h"

#include "core/logging/stderr_logger.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace orvane {

namespace {

// Qt's own X connection, or null when the session is not an X11 one.
const QNativeInterface::QX11Application *qtX11()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

xcb_connection_t *qtXcbConnection()
{
    return qtX11() ? qtX11()->connection() : nullptr;
}

} // namespace

// Declared in dependency order, so they are destroyed handlers first.
struct DesktopIntegration::Parts
{
    explicit Parts(std::shared_ptr<BinaryMessenger> messenger)
        : windows(qtXcbConnection())
        , clipboard(qtXcbConnection())
        , paste(windows, input, clipboard, log, QCoreApplication::applicationPid())
        , overlay(buttons)
        , fnKeySource(qtX11())
        , fnKeyMonitor(fnKeySource, log)
        , pasteHandler(messenger, paste, overlay, buttons)
        , fnKeyHandler(std::move(messenger), fnKeyMonitor)
        // Offscreen and Wayland sessions have no X connection, and so no system-wide hotkeys.
        , hotkeys(qtXcbConnection() ? std::make_unique<X11GlobalHotkeys>(*qtX11()) : nullptr)
    {
    }

    std::shared_ptr<StderrLogger> log = std::make_shared<StderrLogger>();
    X11WindowSystem windows;
    XdoDesktopInput input;
    X11ClipboardFetchMonitor clipboard;
    PasteSimulator paste;
    ButtonHandler buttons;
    DictationOverlay overlay;
    X11FnKeySource fnKeySource;
    FnKeyMonitor fnKeyMonitor;
    PasteChannelHandler pasteHandler;
    FnKeyChannelHandler fnKeyHandler;
    std::unique_ptr<X11GlobalHotkeys> hotkeys;
};

DesktopIntegration::DesktopIntegration(std::shared_ptr<BinaryMessenger> runnerMessenger)
    : parts_(std::make_unique<Parts>(std::move(runnerMessenger)))
{
}

DesktopIntegration::~DesktopIntegration() = default;

GlobalHotkeyComponent *DesktopIntegration::globalHotkeys() const
{
    return parts_->hotkeys.get();
}

WaylandSession DesktopIntegration::waylandSession() const
{
    return {.desktop = GraphicalSession::waylandDesktop(QProcessEnvironment::systemEnvironment())};
}

} // namespace orvane
