/*
 * Tells Wayland from X11, narrows a Wayland session down to its compositor and chooses the Qt
 * platform plugin, all from environment variables and without contacting a display. waylandDesktop
 * builds on detect, while qtPlatform looks at DISPLAY by itself and relies on its caller to have
 * turned away a session of kind none. useQtPlatform then writes the choice into the process
 * environment, where Qt reads it as the application object is made.
 */
#include "launch/graphical_session.h"

#include "ui/l10n/app_localizations.h"

#include <algorithm>

namespace orvane {

GraphicalSession::Kind GraphicalSession::detect(const QProcessEnvironment &environment)
{
    const auto has
        = [&environment](const char *name) { return !environment.value(QLatin1String(name)).isEmpty(); };
    // Wayland is tested first because a session with XWayland sets DISPLAY too and would otherwise
    // count as x11. XDG_SESSION_TYPE alone does not suffice: "wayland" there with neither display
    // variable set gives none.
    if (has("WAYLAND_DISPLAY")
        || (environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland")
            && has("DISPLAY")))
        return Kind::wayland;
    return has("DISPLAY") ? Kind::x11 : Kind::none;
}

WaylandSession::Desktop GraphicalSession::waylandDesktop(const QProcessEnvironment &environment)
{
    using Desktop = WaylandSession::Desktop;
    if (detect(environment) != Kind::wayland)
        return Desktop::none;
    if (!environment.value(QStringLiteral("SWAYSOCK")).isEmpty())
        return Desktop::sway;
    if (!environment.value(QStringLiteral("HYPRLAND_INSTANCE_SIGNATURE")).isEmpty())
        return Desktop::hyprland;
    // A colon-separated list, most specific first ("ubuntu:GNOME").
    const QStringList desktops
        = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).toLower().split(u':', Qt::SkipEmptyParts);
    // Compares whole list entries: "ubuntu:GNOME" has become "ubuntu" and "gnome", so asking for
    // "gnome" matches and "gno" would not.
    const auto names = [&desktops](std::initializer_list<const char *> wanted) {
        return std::any_of(wanted.begin(), wanted.end(),
                           [&desktops](const char *name) { return desktops.contains(QLatin1String(name)); });
    };
    if (names({"sway"}))
        return Desktop::sway;
    if (names({"hyprland"}))
        return Desktop::hyprland;
    if (names({"gnome"}))
        return Desktop::gnome;
    if (names({"kde"}))
        return Desktop::kde;
    if (names({"labwc", "river", "wayfire", "wlroots"}))
        return Desktop::otherWlroots;
    // An unset XDG_CURRENT_DESKTOP ends here too, since its list is empty; none stays reserved for
    // sessions that are not Wayland.
    return Desktop::other;
}

QString GraphicalSession::missingSessionMessage()
{
    return QStringLiteral("Orvane needs a graphical session (X11 or Wayland): start it from your desktop, "
                          "or use 'orvane transcribe FILE.wav', which needs none.");
}

QString GraphicalSession::waylandNotice(const WaylandSession &session)
{
    // The main window shows the same words. Where the paste reaches Wayland windows there is nothing to
    // warn of: the start's line on the Wayland layer says what it uses.
    if (!session.isWayland() || session.pastesIntoWaylandWindows)
        return {};
    return appText(AppText::waylandSession);
}

GraphicalSession::QtPlatform GraphicalSession::qtPlatform(const QProcessEnvironment &environment)
{
    const QString chosen = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (!chosen.isEmpty())
        return {.plugins = chosen, .chosenByUser = true};
    return {.plugins = environment.value(QStringLiteral("DISPLAY")).isEmpty() ? QStringLiteral("wayland")
                                                                              : QStringLiteral("xcb")};
}

void GraphicalSession::useQtPlatform(const QtPlatform &platform)
{
    // Named even where Qt would pick the same plugin itself: its own default tries wayland first.
    qputenv("QT_QPA_PLATFORM", platform.plugins.toLocal8Bit());
}

} // namespace orvane
