#pragma once

#include "main/run_app.h"

#include <optional>

namespace orvane {

// What a start settles before it may open a window, with no display needed: --help, --version, a
// command line that does not parse, `transcribe`, and a session without a display. Either the process
// ends here with `exitCode`, or it goes on to the desktop with `launch`.
class LaunchPreflight
{
public:
    struct Decision
    {
        std::optional<int> exitCode{};
        LaunchOptions launch{};
    };

    static constexpr int kUsageError = 2;

    static Decision decide(int &argc, char **argv);
};

} // namespace orvane
