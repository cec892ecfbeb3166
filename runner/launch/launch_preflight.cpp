#include "launch/launch_preflight.h"

#include "instance/dbus_single_instance.h"
#include "launch/graphical_session.h"
#include "launch/platform_plugins.h"

#include "core/logging/console_output.h"
#include "main/command_line.h"
#include "main/file_transcription.h"
#include "main/guarded_application.h"

#include <QCoreApplication>

#include <cstdlib>

namespace orvane {

namespace {

using Outcome = CommandLine::Parsed::Outcome;

} // namespace

LaunchPreflight::Decision LaunchPreflight::decide(int &argc, char **argv)
{
    // A console application object: enough for parsing and transcription, and it needs no display.
    QCoreApplication console(argc, argv);
    GuardedApplication::nameApplication();
    const CommandLine::Parsed parsed = CommandLine::parse(console.arguments());
    switch (parsed.outcome) {
    case Outcome::help:
    case Outcome::version: writeConsoleLine(parsed.text.trimmed()); return {.exitCode = EXIT_SUCCESS};
    case Outcome::error:
        writeErrorLine(QStringLiteral("orvane: ") + parsed.text);
        writeErrorLine(QStringLiteral("Try 'orvane --help'."));
        return {.exitCode = kUsageError};
    case Outcome::run: break;
    }
    if (parsed.request.action == CommandLineRequest::Action::transcribe)
        return {.exitCode = FileTranscription::run(console, parsed.request.file)};

    // A running instance takes the command line before this start touches the display: a command bound
    // to a key reaches it without the cost of a graphical application object, and needs no display.
    const auto handOver = DBusSingleInstance::handOver(console.arguments());
    if (handOver == DBusSingleInstance::HandOver::taken)
        return {.exitCode = EXIT_SUCCESS};

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const GraphicalSession::Kind session = GraphicalSession::detect(environment);
    if (session == GraphicalSession::Kind::none) {
        writeErrorLine(GraphicalSession::missingSessionMessage());
        return {.exitCode = EXIT_FAILURE};
    }
    // Qt ends a start whose platform plugin is missing with an abort; this one says what to install.
    const GraphicalSession::QtPlatform platform = GraphicalSession::qtPlatform(environment);
    if (const auto missing = PlatformPlugins::searchedByQt(environment).missingMessage(platform)) {
        writeErrorLine(*missing);
        return {.exitCode = EXIT_FAILURE};
    }
    GraphicalSession::useQtPlatform(platform);
    return {.launch = {.request = parsed.request}, .handOver = handOver};
}

} // namespace orvane
