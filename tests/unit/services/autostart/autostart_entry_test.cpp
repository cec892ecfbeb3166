/*
 * Exercises the autostart entry against real files in a temporary folder: switching it on must
 * write a desktop file, switching it off must clear the enabled state, and a folder that cannot be
 * created must give false. readText() fetches what was written so that the exact Exec line can be
 * compared. The quoting cases need no file and look only at the generated contents.
 */
#include "services/autostart/autostart_entry.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(AutostartEntryTest, WritesAValidEntryThatStartsHiddenAndRemovesIt)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // The folder does not exist yet on a fresh account.
    AutostartEntry entry(config.filePath(QStringLiteral("autostart")), QStringLiteral("/opt/My Apps/orvane"));
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_EQ(QFileInfo(entry.filePath()).fileName(), QStringLiteral("orvane.desktop"));

    ASSERT_TRUE(entry.setEnabled(true));
    EXPECT_TRUE(entry.isEnabled());
    const QString text = readText(entry.filePath());
    // The newlines on both sides pin the whole line, and the quotes keep the space in the path
    // from splitting it into two arguments.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/My Apps/orvane\" --hidden\n")))
        << text.toStdString();
    // Where the validator is not installed this check is skipped and the test can still pass.
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry.filePath()});
        ASSERT_TRUE(validate.waitForFinished(10000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }

    ASSERT_TRUE(entry.setEnabled(true)) << "enabling twice";
    ASSERT_TRUE(entry.setEnabled(false));
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_TRUE(entry.setEnabled(false)) << "disabling what is off";
}

TEST(AutostartEntryTest, QuotesAProgramPathTheSessionWouldMisread)
{
    // Inside the quotes a dollar, double quote, backtick or backslash takes a backslash, and a
    // percent sign is doubled because it would otherwise begin a field code.
    const struct
    {
        const char *program;
        const char *exec;
    } cases[] = {
        {"/usr/bin/orvane", R"(Exec="/usr/bin/orvane" --hidden)"},
        {"/home/a$b/100%/orvane", R"(Exec="/home/a\$b/100%%/orvane" --hidden)"},
        {R"(/tmp/q"u`o\te/orvane)", R"(Exec="/tmp/q\"u\`o\\te/orvane" --hidden)"},
    };
    for (const auto &c : cases) {
        const AutostartEntry entry(QStringLiteral("/unused"), QString::fromUtf8(c.program));
        EXPECT_TRUE(entry.contents().contains(QString::fromUtf8(c.exec))) << entry.contents().toStdString();
    }
}

TEST(AutostartEntryTest, ReportsAFolderItCannotWrite)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // A file where the folder should be.
    QFile blocker(config.filePath(QStringLiteral("autostart")));
    // Opening for writing creates the file, which then occupies the folder's name.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AutostartEntry entry(blocker.fileName(), QStringLiteral("/usr/bin/orvane"));
    EXPECT_FALSE(entry.setEnabled(true));
    EXPECT_FALSE(entry.isEnabled());
}

} // namespace
} // namespace orvane
