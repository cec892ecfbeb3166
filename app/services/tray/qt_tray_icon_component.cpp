/*
 * Shows the tray icon and its menu through Qt and turns their signals into the two handlers in
 * events_. The handlers are looked up when a signal arrives, so setEvents can swap or empty them
 * without reconnecting anything.
 */
#include "services/tray/qt_tray_icon_component.h"

#include <QCursor>
#include <QFile>

#include <stdexcept>

namespace orvane {

QtTrayIconComponent::QtTrayIconComponent()
{
    // No context menu is handed to Qt: both buttons go through the tray service, which pops the menu
    // up itself, so a right click never opens it twice.
    QObject::connect(&icon_, &QSystemTrayIcon::activated, &menu_,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // Trigger is a plain click; double and middle clicks match neither test
                         // and are dropped.
                         const bool left = reason == QSystemTrayIcon::Trigger;
                         if ((left || reason == QSystemTrayIcon::Context) && events_.onMouseDown)
                             events_.onMouseDown(left ? TrayMouseButton::left : TrayMouseButton::right);
                     });
}

void QtTrayIconComponent::setIcon(const QString &assetPath)
{
    const QString resource = QStringLiteral(":/") + assetPath;
    // QIcon takes a missing path without complaint, so it is caught here, before the current icon
    // is touched.
    if (!QFile::exists(resource))
        throw std::runtime_error("the tray icon " + assetPath.toStdString() + " is not in the application");
    icon_.setIcon(QIcon(resource));
    icon_.show();
}

void QtTrayIconComponent::setToolTip(const QString &text)
{
    icon_.setToolTip(text);
}

void QtTrayIconComponent::setMenu(const QList<TrayMenuItem> &items)
{
    // clear() deletes the actions this menu owns, and their connections go with them.
    menu_.clear();
    for (const TrayMenuItem &item : items) {
        if (item.kind == TrayMenuItem::Kind::separator) {
            menu_.addSeparator();
            continue;
        }
        QAction *action = menu_.addAction(item.label);
        QObject::connect(action, &QAction::triggered, &menu_, [this, key = item.key] {
            if (events_.onMenuItemClick)
                events_.onMenuItemClick(key);
        });
    }
}

void QtTrayIconComponent::popUpMenu()
{
    menu_.popup(QCursor::pos());
}

void QtTrayIconComponent::remove()
{
    icon_.hide();
}

} // namespace orvane
