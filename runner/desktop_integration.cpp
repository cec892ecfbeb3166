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
#include "platform/wayland/compositor_bound_hotkeys.h"
#include "platform/wayland/sway_config_reader.h"
#include "platform/wayland/wayland_clipboard.h"
#include "platform/wayland/wayland_desktop.h"

#include "core/logging/console_output.h"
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

// The names the compositor gives this program's own windows: its desktop entry's name for native
// Wayland windows, the WM_CLASS class Qt sets for X11 windows under Xwayland.
QSet<QString> ownAppIds()
{
    return {QGuiApplication::desktopFileName(), QCoreApplication::applicationName()};
}

// X11 grabs where there is an X display (under Xwayland they reach only while an X11 window has the
// focus; a compositor binding of the same keys comes first); a native Wayland session leaves the keys to
// the compositor's bindings; an offscreen session has no keys at all.
std::unique_ptr<GlobalHotkeyComponent> systemHotkeys()
{
    if (qtXcbConnection())
        return std::make_unique<X11GlobalHotkeys>(*qtX11());
    if (GraphicalSession::detect(QProcessEnvironment::systemEnvironment()) == GraphicalSession::Kind::wayland
        && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::make_unique<CompositorBoundHotkeys>();
    return nullptr;
}

// Settings asks it which bindings sway loaded, to say whether the hotkeys' lines are in force.
std::unique_ptr<SwayConfigReader> swayConfigReader()
{
    const QString socket = qEnvironmentVariable("SWAYSOCK");
    if (GraphicalSession::waylandDesktop(QProcessEnvironment::systemEnvironment())
            != WaylandSession::Desktop::sway
        || socket.isEmpty())
        return nullptr;
    return std::make_unique<SwayConfigReader>(
        socket, std::make_shared<StderrLogger>(StderrLogger::Shown::warningsAndErrors));
}

std::unique_ptr<WaylandDesktop> connectWayland(const std::shared_ptr<AppLogger> &log)
{
    if (GraphicalSession::detect(QProcessEnvironment::systemEnvironment()) != GraphicalSession::Kind::wayland)
        return nullptr;
    auto desktop = WaylandDesktop::connect(log, ownAppIds(), QCoreApplication::applicationPid());
    if (desktop)
        writeConsoleLine(QStringLiteral("Orvane: on Wayland, %1").arg(desktop->describe()));
    return desktop;
}

// The Wayland part when the compositor offers it, else the X11 one made by `makeX11` and kept in `x11`.
template<typename Interface, typename X11Part>
Interface &preferWayland(Interface *wayland, std::unique_ptr<X11Part> &x11, const auto &makeX11)
{
    if (wayland)
        return *wayland;
    x11 = makeX11();
    return *x11;
}

} // namespace

// Declared in dependency order, so they are destroyed handlers first.
struct DesktopIntegration::Parts
{
    explicit Parts(std::shared_ptr<BinaryMessenger> messenger)
        : wayland(connectWayland(log))
        , windows(preferWayland<WindowSystem>(
              wayland ? wayland->windows() : nullptr, x11Windows,
              [] { return std::make_unique<X11WindowSystem>(qtXcbConnection()); }))
        , input(preferWayland<DesktopInput>(wayland ? wayland->input() : nullptr, xdoInput,
                                            [] { return std::make_unique<XdoDesktopInput>(); }))
        , clipboard(preferWayland<ClipboardFetchMonitor>(
              wayland ? wayland->clipboard() : nullptr, x11Clipboard,
              [] { return std::make_unique<X11ClipboardFetchMonitor>(qtXcbConnection()); }))
        , paste(windows, input, clipboard, log, QCoreApplication::applicationPid())
        , buttons(wayland ? wayland->clipboard() : nullptr)
        , overlay(buttons)
        , fnKeySource(qtX11())
        , fnKeyMonitor(fnKeySource, log)
        , pasteHandler(messenger, paste, overlay, buttons)
        , fnKeyHandler(std::move(messenger), fnKeyMonitor)
        , hotkeys(systemHotkeys())
    {
    }

    std::shared_ptr<StderrLogger> log = std::make_shared<StderrLogger>();
    std::unique_ptr<WaylandDesktop> wayland;
    // The X11 parts stand in for what the compositor does not offer (reaching only Xwayland windows), and
    // serve X11 sessions whole.
    std::unique_ptr<X11WindowSystem> x11Windows;
    std::unique_ptr<XdoDesktopInput> xdoInput;
    std::unique_ptr<X11ClipboardFetchMonitor> x11Clipboard;
    WindowSystem &windows;
    DesktopInput &input;
    ClipboardFetchMonitor &clipboard;
    PasteSimulator paste;
    ButtonHandler buttons;
    DictationOverlay overlay;
    X11FnKeySource fnKeySource;
    FnKeyMonitor fnKeyMonitor;
    PasteChannelHandler pasteHandler;
    FnKeyChannelHandler fnKeyHandler;
    std::unique_ptr<GlobalHotkeyComponent> hotkeys;
    std::unique_ptr<SwayConfigReader> swayConfig = swayConfigReader();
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

TextClipboard *DesktopIntegration::clipboard() const
{
    return parts_->wayland ? parts_->wayland->clipboard() : nullptr;
}

WaylandSession DesktopIntegration::waylandSession() const
{
    const WaylandDesktop *wayland = parts_->wayland.get();
    return {.desktop = GraphicalSession::waylandDesktop(QProcessEnvironment::systemEnvironment()),
            .pastesIntoWaylandWindows = wayland && wayland->input() && wayland->clipboard(),
            .config = parts_->swayConfig.get()};
}

} // namespace orvane
