#include "main/guarded_application.h"

#include "core/config/build_config.h"
#include "core/errors/uncaught_errors.h"

namespace orvane {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    nameApplication();
    // Ties the windows to the installed menu entry (its icon and name in task bars, the Wayland app id).
    setDesktopFileName(QStringLiteral("org.brellix.Orvane"));
}

void GuardedApplication::nameApplication()
{
    // Only the application name: the data folder becomes ~/.local/share/Orvane.
    setApplicationName(QStringLiteral("Orvane"));
    setApplicationVersion(QString::fromUtf8(build::kVersion));
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        UncaughtErrors::report(std::current_exception(), UncaughtErrors::kEventHandlerSource);
        return false;
    }
}

} // namespace orvane
