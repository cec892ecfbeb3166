#pragma once

#include <QStringList>

#include <functional>

namespace orvane {

// Where later starts of the program deliver their command lines to the instance already running, so
// that one instance owns the hotkeys, the stores and the log.
class CommandLineInbox
{
public:
    using Receiver = std::function<void(const QStringList &arguments)>;

    virtual ~CommandLineInbox() = default;

    // `receiver` gets each handed-over command line (the program first), on the UI thread.
    virtual void setReceiver(Receiver receiver) = 0;
};

} // namespace orvane
