#include "main/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstddef>
#include <optional>
#include <utility>

namespace orvane {

namespace {

using Action = CommandLineRequest::Action;
using Parsed = CommandLine::Parsed;

template<typename Value>
using NameTable = std::pair<const char *, Value>;

constexpr NameTable<Action> kCommands[] = {
    {"toggle", Action::toggle},
    {"start", Action::start},
    {"stop", Action::stop},
    {"transcribe", Action::transcribe},
};

template<typename Value, std::size_t size>
std::optional<Value> valueNamed(const NameTable<Value> (&table)[size], const QString &name)
{
    for (const auto &[entryName, value] : table) {
        if (name == QLatin1String(entryName))
            return value;
    }
    return std::nullopt;
}

QString nameOf(Action action)
{
    for (const auto &[name, value] : kCommands) {
        if (value == action)
            return QLatin1String(name);
    }
    return {};
}

std::optional<DictationMode> modeNamed(const QString &name)
{
    for (const DictationMode mode : kAllDictationModes) {
        if (commandLineName(mode) == name)
            return mode;
    }
    return std::nullopt;
}

Parsed failure(const QString &text)
{
    return {.outcome = Parsed::Outcome::error, .text = text};
}

// The positional arguments after the command: a mode for toggle and start, a file for transcribe.
Parsed parseCommand(Action action, const QStringList &rest, bool hidden)
{
    CommandLineRequest request{.action = action, .hidden = hidden};
    const QString command = nameOf(action);
    switch (action) {
    case Action::toggle:
    case Action::start:
        if (rest.size() > 1)
            return failure(QStringLiteral("'%1' takes at most one mode: raw, ai or note.").arg(command));
        if (!rest.isEmpty()) {
            const auto mode = modeNamed(rest.first());
            if (!mode)
                return failure(QStringLiteral("Unknown mode '%1': use raw, ai or note.").arg(rest.first()));
            request.mode = *mode;
        }
        break;
    case Action::stop:
        if (!rest.isEmpty())
            return failure(QStringLiteral("'stop' takes no arguments."));
        break;
    case Action::transcribe:
        if (rest.size() != 1)
            return failure(QStringLiteral("'transcribe' needs one WAV file."));
        request.file = rest.first();
        break;
    case Action::show: break;
    }
    return {.request = request};
}

} // namespace

Parsed CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Dictation for the whole desktop: hold or double-tap a hotkey, speak, and the words are pasted "
        "into the window in front.\n"
        "With no command, starts Orvane, or shows the window of the one already running.\n"
        "\n"
        "Commands (they act on the running Orvane, starting it when needed):\n"
        "  toggle [raw|ai|note]  start a dictation when idle, stop it when recording (like a hotkey tap)\n"
        "  start [raw|ai|note]   start a dictation (mode ai when none is given)\n"
        "  stop                  stop the dictation\n"
        "  transcribe FILE.wav   print the text recognised in FILE.wav and exit (no window needed)"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption hidden(QStringLiteral("hidden"),
                                    QStringLiteral("Start without showing the window (the tray or "
                                                   "'orvane' again shows it)."));
    parser.addOption(hidden);
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("toggle, start, stop or transcribe (see above)."),
                                 QStringLiteral("[command] [argument]"));

    if (!parser.parse(arguments))
        return failure(parser.errorText());
    if (parser.isSet(help))
        return {.outcome = Parsed::Outcome::help, .text = parser.helpText()};
    if (parser.isSet(version)) {
        return {.outcome = Parsed::Outcome::version,
                .text = QCoreApplication::applicationName() + QLatin1Char(' ')
                    + QCoreApplication::applicationVersion()};
    }

    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return {.request = {.hidden = parser.isSet(hidden)}};
    const QString command = positional.takeFirst();
    const auto action = valueNamed(kCommands, command);
    if (!action)
        return failure(QStringLiteral("Unknown command '%1'.").arg(command));
    return parseCommand(*action, positional, parser.isSet(hidden));
}

} // namespace orvane
