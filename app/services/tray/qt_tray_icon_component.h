#pragma once

#include "services/tray/tray_icon_component.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace orvane {

// The tray icon through Qt: the desktop's StatusNotifierItem host or an XEmbed tray. Icons come from the
// application's Qt resources (":/assets/icons/...").
class QtTrayIconComponent final : public TrayIconComponent
{
public:
    QtTrayIconComponent();

    void setEvents(Events events) override { events_ = std::move(events); }
    void setIcon(const QString &assetPath) override;
    void setToolTip(const QString &text) override;
    void setMenu(const QList<TrayMenuItem> &items) override;
    void popUpMenu() override;
    void remove() override;

private:
    QSystemTrayIcon icon_;
    QMenu menu_;
    Events events_;
};

} // namespace orvane
