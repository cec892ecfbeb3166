#pragma once

#include "main/command_line_request.h"

#include <QStringList>

namespace orvane {

// The program's command line: `orvane [--hidden] [toggle|start [raw|ai|note] | stop | transcribe FILE]`,
// with --help and --version. Parsing needs an application object (for the program's name and version)
// but no display.
class CommandLine
{
public:
    struct Parsed
    {
        enum class Outcome { run, help, version, error };

        Outcome outcome = Outcome::run;
        CommandLineRequest request{};
        // The help or version text to print, or the error to show with a hint to --help.
        QString text{};
    };

    // `arguments` as the process got them, the program itself first.
    static Parsed parse(const QStringList &arguments);
};

} // namespace orvane
