#pragma once

#include <QSet>
#include <QString>

#include <chrono>
#include <memory>

struct zwp_virtual_keyboard_manager_v1;

namespace orvane {

class AppLogger;
class DesktopInput;
class WaylandClipboard;
class WaylandConnection;
class WaylandSeat;
class WaylandToplevels;
class WaylandVirtualKeyboard;
class WindowSystem;

// What the session's Wayland compositor offers the paste, each part chosen by the protocols its registry
// advertises, never by its name: keys through a virtual keyboard, the clipboard through data-control, the
// window in front through foreign-toplevel. A part the compositor does not offer is null, and the caller
// falls back to X11 (which reaches only Xwayland windows).
class WaylandDesktop
{
public:
    // The longest each exchange with the compositor may take while setting up.
    static constexpr std::chrono::milliseconds kSetUpLimit{1000};

    // Connects to the compositor named by WAYLAND_DISPLAY and sets up what it offers; null when there is
    // none or it does not answer. Start-up only: it waits, bounded, for the compositor's answers.
    // `ownAppIds` name this program's own windows.
    static std::unique_ptr<WaylandDesktop> connect(std::shared_ptr<AppLogger> log, QSet<QString> ownAppIds,
                                                   qint64 ownPid);
    ~WaylandDesktop();

    WaylandDesktop(const WaylandDesktop &) = delete;
    WaylandDesktop &operator=(const WaylandDesktop &) = delete;

    DesktopInput *input() const;
    WindowSystem *windows() const;
    WaylandClipboard *clipboard() const;
    // The keyboard behind input(), for what a paste does not need: holding a key down.
    WaylandVirtualKeyboard *keyboard() const { return keyboard_.get(); }

    // Which protocol serves each part, for the one line the start logs.
    QString describe() const;

private:
    WaylandDesktop(std::unique_ptr<WaylandConnection> connection, std::shared_ptr<AppLogger> log);

    static std::unique_ptr<WaylandDesktop>
    setUp(std::shared_ptr<AppLogger> log, const QSet<QString> &ownAppIds, qint64 ownPid, bool withKeyboard);

    std::unique_ptr<WaylandConnection> connection_;
    std::shared_ptr<AppLogger> log_;
    std::unique_ptr<WaylandSeat> seat_;
    std::unique_ptr<WaylandToplevels> toplevels_;
    std::unique_ptr<WaylandClipboard> clipboard_;
    zwp_virtual_keyboard_manager_v1 *keyboardManager_ = nullptr;
    std::unique_ptr<WaylandVirtualKeyboard> keyboard_;
};

} // namespace orvane
