#pragma once

#include "instance/dbus_single_instance.h"
#include "main/run_app.h"

#include <optional>

namespace orvane {

// What a start settles before it may open a window, with no display needed: --help, --version, a
// command line that does not parse, `transcribe`, the hand-over to a running instance, a session without
// a display, and a missing Qt platform plugin. Either the process ends here with `exitCode`, or it goes
// on to the desktop with `launch`.
class LaunchPreflight
{
public:
    struct Decision
    {
        std::optional<int> exitCode{};
        LaunchOptions launch{};
        // How the hand-over to a running instance ended, for the claim of the instance name.
        DBusSingleInstance::HandOver handOver{};
    };

    static constexpr int kUsageError = 2;

    static Decision decide(int &argc, char **argv);
};

} // namespace orvane
