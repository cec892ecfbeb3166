/*
 * Keeps the icon, tooltip and menu on one status and sends menu clicks to the callbacks. init()
 * hooks up the icon and draws the first state; after that updateStatus() redraws through show()
 * when the status differs. Clicks come back from the icon component as the keys that menu() handed
 * out.
 */
#include "services/tray/tray_service.h"

namespace orvane {

namespace {

const QString kIconFolder = QStringLiteral("assets/icons/");

} // namespace

TrayService::TrayService(std::unique_ptr<TrayIconComponent> icon, TrayLabels labels)
    : icon_(std::move(icon))
    , labels_(std::move(labels))
{
}

void TrayService::init(Callbacks callbacks)
{
    callbacks_ = std::move(callbacks);
    // Both handlers capture this, so they must not outlive the service; dispose() empties them.
    icon_->setEvents({
        .onMouseDown = [this](TrayMouseButton) { icon_->popUpMenu(); },
        .onMenuItemClick = [this](const QString &key) { onTrayMenuItemClick(key); },
    });
    // updateStatus(idle) would return early here, as status_ starts at idle, and no icon would
    // appear.
    show(status_);
}

void TrayService::updateStatus(AppStatus status)
{
    if (status == status_)
        return;
    status_ = status;
    show(status);
}

void TrayService::show(AppStatus status)
{
    icon_->setIcon(iconPath(status));
    icon_->setToolTip(toolTip(status));
    // Rebuilt so the first item reads "Stop Recording" exactly while recording.
    icon_->setMenu(menu(status));
}

void TrayService::onTrayMenuItemClick(const QString &key)
{
    // These keys must match the ones in menu(). A key without a row, or one whose callback is
    // empty, does nothing.
    const std::pair<const char *, const Callback *> routes[] = {
        {"toggle_recording", &callbacks_.onToggleRecording},
        {"quick_note", &callbacks_.onQuickNote},
        {"show_window", &callbacks_.onShowWindow},
        {"settings", &callbacks_.onSettings},
        {"quit", &callbacks_.onQuit},
    };
    for (const auto &[itemKey, callback] : routes) {
        if (key == QLatin1String(itemKey) && *callback) {
            (*callback)();
            return;
        }
    }
}

void TrayService::dispose()
{
    icon_->setEvents({});
    icon_->remove();
}

QString TrayService::iconPath(AppStatus status)
{
    switch (status) {
    case AppStatus::recording: return kIconFolder + QStringLiteral("tray_recording.png");
    case AppStatus::processing: return kIconFolder + QStringLiteral("tray_processing.png");
    // These three share a picture, so the tooltip tells them apart: error shows tray_idle.png with
    // "Orvane — Error".
    case AppStatus::idle:
    case AppStatus::done:
    case AppStatus::error: return kIconFolder + QStringLiteral("tray_idle.png");
    }
    Q_UNREACHABLE();
    return {};
}

QString TrayService::toolTip(AppStatus status) const
{
    return QStringLiteral("Orvane — ") + labels_.forStatus(status);
}

QList<TrayMenuItem> TrayService::menu(AppStatus status) const
{
    // The first item keeps its key while its label changes; during processing it reads "Start
    // Recording".
    return {
        {.key = QStringLiteral("toggle_recording"),
         .label = status == AppStatus::recording ? labels_.stopRecording : labels_.startRecording},
        {.key = QStringLiteral("quick_note"), .label = labels_.quickNote},
        TrayMenuItem::separator(),
        {.key = QStringLiteral("show_window"), .label = labels_.showWindow},
        {.key = QStringLiteral("settings"), .label = labels_.settings},
        TrayMenuItem::separator(),
        {.key = QStringLiteral("quit"), .label = labels_.quit},
    };
}

} // namespace orvane
