// How the bindings name the program: by its name when the shell finds this very program under it,
// else by a path the shell reads back unchanged.
#include "features/hotkeys/data/dictation_commands.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

class DictationCommandsTest : public testing::Test
{
protected:
    // An executable file at `relativePath` in the temporary folder that writes its arguments, one a
    // line, to `argumentsFile()`.
    QString makeProgram(const QString &relativePath)
    {
        const QString path = dir_.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile program(path);
        EXPECT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$ORVANE_TEST_ARGUMENTS\"\n");
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QString folder(const QString &name) const { return dir_.filePath(name); }
    QString argumentsFile() const { return dir_.filePath(QStringLiteral("arguments")); }

    QTemporaryDir dir_;
};

TEST_F(DictationCommandsTest, NamesTheProgramOnlyWhenTheShellFindsThisOneByItsName)
{
    const QString installed = makeProgram(QStringLiteral("bin/orvane"));
    const QString other = makeProgram(QStringLiteral("other/orvane"));
    const QString built = makeProgram(QStringLiteral("build/runner/orvane"));
    QDir().mkpath(folder(QStringLiteral("links")));
    ASSERT_TRUE(QFile::link(installed, folder(QStringLiteral("links/orvane"))));

    struct Case
    {
        const char *what;
        QString running;
        QStringList path;
        QString program;
    };
    const std::vector<Case> cases{
        {"found first", installed, {folder("empty"), folder("bin")}, "orvane"},
        {"found through a link", installed, {folder("links"), folder("other")}, "orvane"},
        {"another orvane comes first", installed, {folder("other"), folder("bin")}, installed},
        {"not on the path: a build run from its tree", built, {folder("bin")}, built},
        {"no path at all", built, {folder("empty")}, built},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DictationCommands::forProgram(c.running, c.path).program(), c.program) << c.what;
}

TEST_F(DictationCommandsTest, APathTheShellWouldSplitOrReadIsQuotedAndRunsWithItsArguments)
{
    qputenv("ORVANE_TEST_ARGUMENTS", argumentsFile().toUtf8());
    for (const QString &relative : {QStringLiteral("plain-dir/orvane"), QStringLiteral("with space/orvane"),
                                    QStringLiteral("it's $HOME; `x` & y/orvane")}) {
        SCOPED_TRACE(relative.toStdString());
        const QString program = makeProgram(relative);
        const DictationCommands commands = DictationCommands::forProgram(program, {});
        EXPECT_EQ(commands.program().startsWith(QLatin1Char('\'')),
                  relative != QLatin1String("plain-dir/orvane"));
        QFile::remove(argumentsFile());

        for (const auto &[command, arguments] :
             {std::pair{commands.start(DictationMode::aiEnhanced), QStringLiteral("start\nai\n")},
              std::pair{commands.toggle(DictationMode::quickNote), QStringLiteral("toggle\nnote\n")},
              std::pair{commands.stop(), QStringLiteral("stop\n")}}) {
            EXPECT_EQ(QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}), 0)
                << command.toStdString();
            QFile written(argumentsFile());
            ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << command.toStdString();
            EXPECT_EQ(QString::fromUtf8(written.readAll()), arguments);
        }
    }
    qunsetenv("ORVANE_TEST_ARGUMENTS");
}

} // namespace
} // namespace orvane
