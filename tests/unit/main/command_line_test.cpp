/*
 * Hands argument lists to CommandLine::parse and checks the outcome together with the request or
 * text it returns. Accepted input is compared as a whole request, so a field set by mistake also
 * fails. Refusals and help are matched by fragments, which leaves the wording around those
 * fragments free to change.
 */
#include "main/command_line.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Action = CommandLineRequest::Action;
using Outcome = CommandLine::Parsed::Outcome;

struct RunCase
{
    QStringList arguments;
    // Fields a row does not name keep their defaults, so `{}` expects an untouched request.
    CommandLineRequest expected;
};

TEST(CommandLineTest, ReadsEachCommandAndItsArgument)
{
    // The mode words raw, ai and note map to raw, aiEnhanced and quickNote; `toggle` with no word
    // expects aiEnhanced, the same as an explicit `ai`.
    const RunCase cases[] = {
        {{}, {}},
        {{"--hidden"}, {.hidden = true}},
        {{"toggle"}, {.action = Action::toggle, .mode = DictationMode::aiEnhanced}},
        {{"toggle", "raw"}, {.action = Action::toggle, .mode = DictationMode::raw}},
        {{"--hidden", "start", "note"},
         {.action = Action::start, .mode = DictationMode::quickNote, .hidden = true}},
        {{"start", "ai"}, {.action = Action::start, .mode = DictationMode::aiEnhanced}},
        {{"stop"}, {.action = Action::stop}},
        {{"transcribe", "/tmp/a b.wav"}, {.action = Action::transcribe, .file = "/tmp/a b.wav"}},
    };
    for (const auto &c : cases) {
        // The program name goes first, as in a real argument vector, so the row with no arguments
        // still passes one element.
        const auto parsed = CommandLine::parse(QStringList{"orvane"} + c.arguments);
        EXPECT_EQ(parsed.outcome, Outcome::run)
            << c.arguments.join(' ').toStdString() << ": " << parsed.text.toStdString();
        EXPECT_EQ(parsed.request, c.expected) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLineTest, RefusesWhatItDoesNotKnowWithAReason)
{
    const struct
    {
        QStringList arguments;
        // Looked for anywhere in the parser's text, not compared with all of it.
        const char *reason;
    } cases[] = {
        {{"dance"}, "Unknown command 'dance'"},
        {{"toggle", "loud"}, "Unknown mode 'loud'"},
        {{"start", "raw", "ai"}, "at most one mode"},
        {{"stop", "now"}, "'stop' takes no arguments"},
        {{"transcribe"}, "needs one WAV file"},
        {{"transcribe", "a.wav", "b.wav"}, "needs one WAV file"},
        {{"--loud"}, "Unknown option 'loud'"},
    };
    for (const auto &c : cases) {
        const auto parsed = CommandLine::parse(QStringList{"orvane"} + c.arguments);
        EXPECT_EQ(parsed.outcome, Outcome::error) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(parsed.text.contains(QLatin1String(c.reason)))
            << c.arguments.join(' ').toStdString() << ": " << parsed.text.toStdString();
    }
}

TEST(CommandLineTest, AnswersHelpAndVersionBeforeAnyCommand)
{
    // `dance` alone is refused as an unknown command; here the help option has to win over it.
    const auto help = CommandLine::parse({"orvane", "--help", "dance"});
    EXPECT_EQ(help.outcome, Outcome::help);
    for (const char *part :
         {"toggle [raw|ai|note]", "start [raw|ai|note]", "stop", "transcribe FILE.wav", "--hidden"})
        EXPECT_TRUE(help.text.contains(QLatin1String(part))) << part;

    const auto version = CommandLine::parse({"orvane", "--version"});
    EXPECT_EQ(version.outcome, Outcome::version);
    EXPECT_EQ(version.text,
              QCoreApplication::applicationName() + QLatin1Char(' ')
                  + QCoreApplication::applicationVersion());
}

} // namespace
} // namespace orvane
