#pragma once

#include "core/models/app_status.h"
#include "services/tray/tray_icon_component.h"
#include "services/tray/tray_labels.h"

#include <functional>
#include <memory>

namespace orvane {

// The tray icon: its picture and tooltip follow the session's status, and its menu starts and stops
// recordings, starts a quick note, shows the window, opens the settings and quits.
class TrayService
{
public:
    using Callback = std::function<void()>;

    struct Callbacks
    {
        Callback onToggleRecording{};
        Callback onQuickNote{};
        Callback onShowWindow{};
        Callback onSettings{};
        Callback onQuit{};
    };

    TrayService(std::unique_ptr<TrayIconComponent> icon, TrayLabels labels = {});
    TrayService(const TrayService &) = delete;
    TrayService &operator=(const TrayService &) = delete;

    // Takes the callbacks, listens to the icon and shows the idle icon, tooltip and menu.
    void init(Callbacks callbacks);
    // Shows `status`; the same status as before changes nothing.
    void updateStatus(AppStatus status);
    // Runs the callback of the item with `key`; other keys do nothing.
    void onTrayMenuItemClick(const QString &key);
    void dispose();

    AppStatus status() const { return status_; }
    const TrayLabels &labels() const { return labels_; }

    // "assets/icons/tray_recording.png" while recording, the processing icon while processing, else the
    // idle icon.
    static QString iconPath(AppStatus status);
    QString toolTip(AppStatus status) const;
    QList<TrayMenuItem> menu(AppStatus status) const;

private:
    void show(AppStatus status);

    std::unique_ptr<TrayIconComponent> icon_;
    TrayLabels labels_;
    AppStatus status_ = AppStatus::idle;
    Callbacks callbacks_;
};

} // namespace orvane
