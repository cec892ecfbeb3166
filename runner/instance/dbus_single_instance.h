#pragma once

#include "core/platform/command_line_inbox.h"

#include <QObject>

namespace orvane {

// One Orvane per session, through a well-known name on the D-Bus session bus: the first start owns the
// name and receives the command lines of later starts; a later start hands its command line over and
// ends. A holder of the name that does not answer within a bounded time is taken for stale (hung or
// stopped) and the name is taken from it, so it never blocks a new start.
//
// The hand-over needs no window: a start makes it under its console application object, before it
// connects to the display, so that a command bound to a key reaches the running instance quickly.
class DBusSingleInstance final
    : public QObject
    , public CommandLineInbox
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.brellix.Orvane.Instance")

public:
    // How a start's hand-over to the holder of the name ended.
    enum class HandOver {
        // Nobody holds the name.
        noInstance,
        // The running instance took the command line: this process ends.
        taken,
        // The holder did not answer in time (hung or stopped), or refused the call.
        unanswered,
        // There is no session bus to reach a running instance through.
        noBus,
    };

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

    // Hands `arguments` (as this process got them, the program first) to the holder of the name; needs
    // an application object of any kind and waits at most kHandOverTimeoutMs.
    static HandOver handOver(const QStringList &arguments);

    // Takes the name for this process after `earlier`, the outcome of this start's hand-over: a holder
    // that did not answer is replaced, and a start that took the name since is handed the command line.
    Role claim(const QStringList &arguments, HandOver earlier);

    void setReceiver(Receiver receiver) override;

public slots:
    // Called over the bus by a later start.
    Q_SCRIPTABLE void HandleCommandLine(const QStringList &arguments);

private:
    enum class Claim { owned, taken, failed };

    Claim claimName(bool replaceStale);
    Role replaceUnanswering();
    // Takes the name from whoever holds it.
    Role takeName();

    Receiver receiver_;
};

} // namespace orvane
