#pragma once

#include "window_system.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

struct wl_array;
struct wl_seat;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace orvane {

class WaylandConnection;

// The toplevel windows of every client, as the compositor lists them through wlr-foreign-toplevel: the
// activated one is the window in front, and the order in which they were last activated stands in for a
// stacking order. Windows carry their app id as both parts of the class and no process id; the app ids
// of this program's own windows are given, and those windows carry this process's id so they are never
// taken for a paste target.
class WaylandToplevels final
    : public QObject
    , public WindowSystem
{
    Q_OBJECT

public:
    WaylandToplevels(WaylandConnection &connection, zwlr_foreign_toplevel_manager_v1 *manager,
                     QSet<QString> ownAppIds, qint64 ownPid);
    ~WaylandToplevels() override;

    std::optional<WindowInfo> activeWindow() const override;
    QList<WindowInfo> normalWindowsTopDown() const override;

    // Asks the compositor to give `window` the focus of `seat`; false when that window has gone.
    bool activate(quint32 window, wl_seat *seat);

private:
    struct Details
    {
        QString appId{};
        QString title{};
        bool activated = false;
    };
    struct Toplevel
    {
        zwlr_foreign_toplevel_handle_v1 *handle = nullptr;
        quint32 id = 0;
        Details current{};
        // What the events since the last "done" said; applied as one change on the next.
        Details pending{};
        // When it was last activated, counted in activations; 0 when never.
        quint64 activatedAt = 0;
    };

    static void onToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *manager,
                           zwlr_foreign_toplevel_handle_v1 *handle);
    static void onFinished(void *data, zwlr_foreign_toplevel_manager_v1 *manager);
    static void onTitle(void *data, zwlr_foreign_toplevel_handle_v1 *handle, const char *title);
    static void onAppId(void *data, zwlr_foreign_toplevel_handle_v1 *handle, const char *appId);
    static void onState(void *data, zwlr_foreign_toplevel_handle_v1 *handle, wl_array *states);
    static void onDone(void *data, zwlr_foreign_toplevel_handle_v1 *handle);
    static void onClosed(void *data, zwlr_foreign_toplevel_handle_v1 *handle);

    Toplevel *find(zwlr_foreign_toplevel_handle_v1 *handle);
    WindowInfo infoOf(const Toplevel &toplevel) const;

    WaylandConnection &connection_;
    zwlr_foreign_toplevel_manager_v1 *manager_ = nullptr;
    QSet<QString> ownAppIds_;
    qint64 ownPid_ = -1;
    std::vector<std::unique_ptr<Toplevel>> toplevels_;
    quint32 nextId_ = 1;
    quint64 activations_ = 0;
};

} // namespace orvane
