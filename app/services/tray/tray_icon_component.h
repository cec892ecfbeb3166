#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace orvane {

// One entry of the tray menu; a separator has no key or label and cannot be chosen.
struct TrayMenuItem
{
    enum class Kind { normal, separator };

    QString key{};
    QString label{};
    Kind kind = Kind::normal;

    static TrayMenuItem separator() { return {.kind = Kind::separator}; }

    friend bool operator==(const TrayMenuItem &, const TrayMenuItem &) = default;
};

enum class TrayMouseButton { left, right };

// The icon in the desktop's notification area and its menu, as the tray service uses them. Calls that
// fail throw to the caller.
class TrayIconComponent
{
public:
    struct Events
    {
        std::function<void(TrayMouseButton)> onMouseDown{};
        std::function<void(const QString &key)> onMenuItemClick{};
    };

    virtual ~TrayIconComponent() = default;

    // Replaces the event handlers; empty ones unsubscribe.
    virtual void setEvents(Events events) = 0;
    // `assetPath` as shipped inside the application ("assets/icons/tray_idle.png"); shows the icon.
    virtual void setIcon(const QString &assetPath) = 0;
    virtual void setToolTip(const QString &text) = 0;
    virtual void setMenu(const QList<TrayMenuItem> &items) = 0;
    // Opens the installed menu where the pointer is.
    virtual void popUpMenu() = 0;
    virtual void remove() = 0;
};

} // namespace orvane
