#include "launch/graphical_session.h"

#include "ui/l10n/app_localizations.h"

namespace orvane {

GraphicalSession::Kind GraphicalSession::detect(const QProcessEnvironment &environment)
{
    const auto has
        = [&environment](const char *name) { return !environment.value(QLatin1String(name)).isEmpty(); };
    if (has("WAYLAND_DISPLAY")
        || (environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland")
            && has("DISPLAY")))
        return Kind::wayland;
    return has("DISPLAY") ? Kind::x11 : Kind::none;
}

QString GraphicalSession::missingSessionMessage()
{
    return QStringLiteral("Orvane needs a graphical session (X11 or Wayland): start it from your desktop, "
                          "or use 'orvane transcribe FILE.wav', which needs none.");
}

QString GraphicalSession::waylandNotice()
{
    // The main window shows the same words.
    return appText(AppText::waylandSession);
}

void GraphicalSession::preferXWayland(const QProcessEnvironment &environment)
{
    if (environment.value(QStringLiteral("DISPLAY")).isEmpty()
        || !environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace orvane
