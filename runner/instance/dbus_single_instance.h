#pragma once

#include "core/platform/command_line_inbox.h"

#include <QObject>

namespace orvane {

// One Orvane per session, through a well-known name on the D-Bus session bus: the first start owns the
// name and receives the command lines of later starts; a later start hands its command line over and
// ends. A holder of the name that does not answer within a bounded time is taken for stale (hung or
// stopped) and the name is taken from it, so it never blocks a new start.
class DBusSingleInstance final
    : public QObject
    , public CommandLineInbox
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.brellix.Orvane.Instance")

public:
    enum class Role {
        // This process owns the name: it runs the app.
        primary,
        // The running instance took the command line: this process ends.
        handedOver,
        // No session bus: this process runs the app, unreachable by later starts.
        alone,
    };

    static constexpr auto kServiceName = "org.brellix.Orvane";
    static constexpr auto kObjectPath = "/org/brellix/Orvane";
    // Long enough for a busy instance to answer; a hung one must not hold up the new start much longer.
    static constexpr int kHandOverTimeoutMs = 2000;

    explicit DBusSingleInstance(QObject *parent = nullptr);

    // `arguments` as this process got them, the program first.
    Role claimOrHandOver(const QStringList &arguments);

    void setReceiver(Receiver receiver) override;

public slots:
    // Called over the bus by a later start.
    Q_SCRIPTABLE void HandleCommandLine(const QStringList &arguments);

private:
    enum class Claim { owned, taken, failed };

    Claim claim(bool replaceStale);
    bool handOver(const QStringList &arguments) const;

    Receiver receiver_;
};

} // namespace orvane
