#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace orvane {

// Notices a notification area that appears after the app started (a panel started later, or restarted):
// asks every `interval` whether the desktop has one now and says so once. Neither XEmbed trays nor
// StatusNotifier hosts announce themselves in a way Qt passes on, so asking is how to find out; the
// question is one cheap round trip to the X server.
class TrayHostWatcher final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultInterval{2000};

    explicit TrayHostWatcher(std::function<bool()> hostAvailable,
                             std::chrono::milliseconds interval = kDefaultInterval,
                             QObject *parent = nullptr);

    // Starts asking; does nothing when already asking or after the host appeared.
    void start();

signals:
    // The desktop has a notification area now; emitted once, after which the watcher stops.
    void hostAppeared();

private:
    std::function<bool()> hostAvailable_;
    QTimer timer_;
};

} // namespace orvane
