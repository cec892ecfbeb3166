/*
 * Keeps a list of the compositor's windows up to date from its events and answers from that list
 * which window is in front and in what order they were used. The manager announces a handle for
 * each window; title, app id and state events fill that window's `pending` details, and `done`
 * makes them `current`, which is what the queries read. The handlers get the whole object as their
 * data and look the window up by its handle. Callers see only the numeric id assigned here, and
 * activate() turns it back into a handle.
 */
#include "wayland_toplevels.h"

#include "wayland_connection.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <algorithm>

namespace orvane {

WaylandToplevels::WaylandToplevels(WaylandConnection &connection, zwlr_foreign_toplevel_manager_v1 *manager,
                                   QSet<QString> ownAppIds, qint64 ownPid)
    : connection_(connection)
    , manager_(manager)
    , ownAppIds_(std::move(ownAppIds))
    , ownPid_(ownPid)
{
    static const zwlr_foreign_toplevel_manager_v1_listener listener{
        .toplevel = &WaylandToplevels::onToplevel,
        .finished = &WaylandToplevels::onFinished,
    };
    zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &listener, this);
}

WaylandToplevels::~WaylandToplevels()
{
    // The handles' listeners point at this object, so the handles must not outlive it.
    for (const auto &toplevel : toplevels_)
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    // Null once onFinished() has destroyed the manager.
    if (manager_)
        zwlr_foreign_toplevel_manager_v1_destroy(manager_);
}

WindowInfo WaylandToplevels::infoOf(const Toplevel &toplevel) const
{
    // The protocol gives no process id, so other programs' windows get -1.
    return {.id = toplevel.id,
            .instanceName = toplevel.current.appId,
            .className = toplevel.current.appId,
            .title = toplevel.current.title,
            .pid = ownAppIds_.contains(toplevel.current.appId) ? ownPid_ : -1};
}

std::optional<WindowInfo> WaylandToplevels::activeWindow() const
{
    // Reads `current`, so a change of focus shows only once its `done` has arrived.
    const auto active = std::find_if(toplevels_.begin(), toplevels_.end(),
                                     [](const auto &toplevel) { return toplevel->current.activated; });
    if (active == toplevels_.end())
        return std::nullopt;
    return infoOf(**active);
}

QList<WindowInfo> WaylandToplevels::normalWindowsTopDown() const
{
    std::vector<const Toplevel *> order;
    for (const auto &toplevel : toplevels_)
        order.push_back(toplevel.get());
    // Say A was activated, then B, then A again, and C never: they carry 3, 2 and 0, which gives
    // A, B, C. The sort is stable, so windows that were never activated stay in the order they
    // were announced.
    std::stable_sort(order.begin(), order.end(),
                     [](const Toplevel *a, const Toplevel *b) { return a->activatedAt > b->activatedAt; });
    QList<WindowInfo> windows;
    for (const Toplevel *toplevel : order)
        windows << infoOf(*toplevel);
    return windows;
}

bool WaylandToplevels::activate(quint32 window, wl_seat *seat)
{
    const auto target = std::find_if(toplevels_.begin(), toplevels_.end(),
                                     [window](const auto &toplevel) { return toplevel->id == window; });
    if (target == toplevels_.end() || !seat)
        return false;
    zwlr_foreign_toplevel_handle_v1_activate((*target)->handle, seat);
    connection_.flush();
    // True means that the request was sent. Whether the window got the focus shows later, through
    // its state event.
    return true;
}

WaylandToplevels::Toplevel *WaylandToplevels::find(zwlr_foreign_toplevel_handle_v1 *handle)
{
    const auto it = std::find_if(toplevels_.begin(), toplevels_.end(),
                                 [handle](const auto &toplevel) { return toplevel->handle == handle; });
    return it == toplevels_.end() ? nullptr : it->get();
}

void WaylandToplevels::onToplevel(void *data, zwlr_foreign_toplevel_manager_v1 *,
                                  zwlr_foreign_toplevel_handle_v1 *handle)
{
    static const zwlr_foreign_toplevel_handle_v1_listener listener{
        .title = &WaylandToplevels::onTitle,
        .app_id = &WaylandToplevels::onAppId,
        .output_enter = [](void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {},
        .output_leave = [](void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {},
        .state = &WaylandToplevels::onState,
        .done = &WaylandToplevels::onDone,
        .closed = &WaylandToplevels::onClosed,
        .parent = [](void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {},
    };
    auto *self = static_cast<WaylandToplevels *>(data);
    // The id comes from a counter that starts at 1, and closing a window does not give its id
    // back, so an old id does not come to mean a newer window.
    self->toplevels_.push_back(std::make_unique<Toplevel>(Toplevel{.handle = handle, .id = self->nextId_++}));
    // Added while the announcement is still being handled, so the listener is in place for the
    // title, app id and state events that follow.
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, self);
}

void WaylandToplevels::onFinished(void *data, zwlr_foreign_toplevel_manager_v1 *manager)
{
    // The compositor destroys the manager after this event; only the proxy is left to free.
    auto *self = static_cast<WaylandToplevels *>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    // Keeps the destructor from destroying the manager a second time.
    self->manager_ = nullptr;
}

void WaylandToplevels::onTitle(void *data, zwlr_foreign_toplevel_handle_v1 *handle, const char *title)
{
    // Only `pending` changes here; activeWindow() and the window list show the new title after the
    // next `done`.
    if (Toplevel *toplevel = static_cast<WaylandToplevels *>(data)->find(handle))
        toplevel->pending.title = QString::fromUtf8(title);
}

void WaylandToplevels::onAppId(void *data, zwlr_foreign_toplevel_handle_v1 *handle, const char *appId)
{
    if (Toplevel *toplevel = static_cast<WaylandToplevels *>(data)->find(handle))
        toplevel->pending.appId = QString::fromUtf8(appId);
}

void WaylandToplevels::onState(void *data, zwlr_foreign_toplevel_handle_v1 *handle, wl_array *states)
{
    Toplevel *toplevel = static_cast<WaylandToplevels *>(data)->find(handle);
    if (!toplevel)
        return;
    const auto *first = static_cast<const uint32_t *>(states->data);
    // `size` counts bytes: 8 bytes are two states. An empty array makes `last` equal to `first`,
    // and the window counts as not activated.
    const auto *last = first + states->size / sizeof(uint32_t);
    toplevel->pending.activated
        = std::find(first, last, uint32_t{ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED}) != last;
}

void WaylandToplevels::onDone(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto *self = static_cast<WaylandToplevels *>(data);
    Toplevel *toplevel = self->find(handle);
    if (!toplevel)
        return;
    // Only the change from inactive to active counts, so a new title on the window in front does
    // not renumber it. The comparison has to come before `current` is overwritten. The counter is
    // raised first, so the first activation is 1 and 0 stays free for "never".
    if (toplevel->pending.activated && !toplevel->current.activated)
        toplevel->activatedAt = ++self->activations_;
    // Copied, not moved: the next batch may bring only a title, and `pending` must still hold the
    // app id and state from before.
    toplevel->current = toplevel->pending;
}

void WaylandToplevels::onClosed(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto &toplevels = static_cast<WaylandToplevels *>(data)->toplevels_;
    const auto it = std::find_if(toplevels.begin(), toplevels.end(),
                                 [handle](const auto &toplevel) { return toplevel->handle == handle; });
    if (it != toplevels.end())
        toplevels.erase(it);
    // The entry is gone by now, so the destructor cannot destroy this handle again. A handle that
    // was not in the list is destroyed too.
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
}

} // namespace orvane
