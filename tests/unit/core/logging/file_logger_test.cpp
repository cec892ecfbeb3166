/*
 * Runs FileLogger against real files in a temporary folder, with a fake clock and a list that
 * collects its console lines. Opening the file happens after construction, so the fixture can hand
 * out a logger at once or wait until it reports itself initialized. Entries reach the disk later
 * than the call that logs them; tests therefore dispose the logger or poll before they read the
 * file back. Rotation and pruning take place while a logger opens, so those tests prepare files
 * first and look at the folder afterwards. The last test covers the text form of local timestamps.
 */
#include "core/logging/file_logger.h"
#include "core/utils/iso_timestamp.h"

#include "support/event_loop.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ctime>

namespace orvane {
namespace {

using namespace std::chrono_literals;

class FileLoggerTest : public testing::Test
{
protected:
    // The logs folder is made up front because some tests place files in it before a logger
    // exists.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(logDir())); }

    QString logDir() const { return dataDir_.path() + "/logs"; }
    QString logPath() const { return logDir() + "/orvane.log"; }
    QString oldPath() const { return logDir() + "/orvane.log.old"; }

    // Returns without waiting, for tests that log before the file is open or that use a folder
    // which cannot be opened. The console callback holds `this`, so a logger must not outlive the
    // fixture.
    std::unique_ptr<FileLogger> makeLogger(QString dataDir, bool debugEnabled = true)
    {
        return std::make_unique<FileLogger>(
            std::move(dataDir), clock_, [this](const QString &line) { console_ << line; }, debugEnabled);
    }
    // Turns the event loop until the file is open. A timeout is reported with EXPECT because
    // ASSERT needs a function that returns void.
    std::unique_ptr<FileLogger> openLogger(bool debugEnabled = true)
    {
        auto logger = makeLogger(dataDir_.path(), debugEnabled);
        EXPECT_TRUE(test::waitUntil([&] { return logger->isInitialized(); }));
        return logger;
    }

    // Reads the file afresh on each call. A file that cannot be opened gives an empty list, so a
    // polling test simply sees no lines yet. Skipping empty parts drops the one after the final
    // newline.
    QStringList fileLines() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The log lines without their "[timestamp] " prefix.
    QStringList fileEntries() const
    {
        QStringList entries;
        // The first ']' closes the timestamp, and + 2 skips it and the space: "[T] [INFO] after"
        // has it at index 2, so mid(4) gives "[INFO] after". Cause and stack lines carry no prefix
        // and stay whole.
        for (const QString &line : fileLines())
            entries << (line.startsWith('[') ? line.mid(line.indexOf(']') + 2) : line);
        return entries;
    }

    // Replaces the file at `path` with one of exactly `size` bytes. The time is set last and while
    // the file is still open, which setFileTime needs. A failed ASSERT leaves this helper, not the
    // test that called it.
    static void writeFile(const QString &path, qint64 size, QDateTime modified = QDateTime::currentDateTime())
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    QTemporaryDir dataDir_;
    // Starts at the real time so that it agrees with the modification times the file system gives
    // to new files.
    std::shared_ptr<test::FakeClock> clock_
        = std::make_shared<test::FakeClock>(std::chrono::system_clock::now());
    QStringList console_;
};

TEST_F(FileLoggerTest, FirstFileLineOfARunNamesTheFileAndEarlierEntriesReachOnlyTheConsole)
{
    auto logger = makeLogger(dataDir_.path());
    logger->info("before the file is open");
    // The first entry was logged before this wait, so it precedes the opening of the file and is
    // not added to it later.
    ASSERT_TRUE(test::waitUntil([&] { return logger->isInitialized(); }));
    logger->info("after");
    logger->dispose();

    EXPECT_EQ(fileEntries(), QStringList({"[INFO] Logger initialized — file: " + logPath(), "[INFO] after"}));
    EXPECT_TRUE(console_.first().endsWith("[INFO] before the file is open"));
}

TEST_F(FileLoggerTest, ErrorAndStackTraceGoToTheFileButTheStackNeverToTheConsole)
{
    auto logger = openLogger();
    console_.clear();

    logger->warning("disk almost full", QStringLiteral("IOException: 95%"));
    logger->error("send failed", QStringLiteral("TimeoutError: 30 s"), QStringLiteral("#0 send\n#1 main"));
    logger->error("stack only", std::nullopt, QStringLiteral("#0 here"));
    logger->debug("details");
    // Ten lines: one for the initialization, two for the warning, four for the error with its
    // cause and two stack lines, two for the stack-only error and one for the debug entry. Nothing
    // is disposed here, so the logger has to write them by its own timer.
    ASSERT_TRUE(test::waitUntil([&] { return fileLines().size() == 10; }, 2s))
        << fileLines().join('\n').toStdString();

    // mid(1) leaves out the initialization line.
    EXPECT_EQ(fileEntries().mid(1),
              QStringList({"[WARN] disk almost full", "  cause: IOException: 95%", "[ERROR] send failed",
                           "  cause: TimeoutError: 30 s", "#0 send", "#1 main", "[ERROR] stack only",
                           "#0 here", "[DEBUG] details"}));
    QStringList consoleEntries;
    for (const QString &line : console_)
        consoleEntries << (line.startsWith('[') ? line.mid(line.indexOf(']') + 2) : line);
    // Six of the nine entries: the three stack lines are missing, and the causes are kept.
    EXPECT_EQ(consoleEntries,
              QStringList({"[WARN] disk almost full", "  cause: IOException: 95%", "[ERROR] send failed",
                           "  cause: TimeoutError: 30 s", "[ERROR] stack only", "[DEBUG] details"}));
}

TEST_F(FileLoggerTest, DebugEntriesAreWrittenOnlyWhenTheEnvironmentAsksForThem)
{
    // Debug entries may hold dictated words; they stay out of the console and the file unless asked for.
    struct Case
    {
        std::optional<QByteArray> value;
        bool written;
    };
    const Case cases[] = {{std::nullopt, false}, {"0", false}, {"yes", false}, {"1", true}};
    // Saved because the environment belongs to the whole test process and would carry over into
    // later tests.
    const QByteArray saved = qgetenv(FileLogger::kDebugVariable);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.value_or("(unset)").toStdString());
        if (c.value)
            qputenv(FileLogger::kDebugVariable, *c.value);
        else
            qunsetenv(FileLogger::kDebugVariable);
        // Lines of the previous case would spoil the check for a missing entry. remove() returns
        // false when there was no file, as on the first pass, hence the second condition.
        ASSERT_TRUE(QFile::remove(logPath()) || !QFile::exists(logPath()));
        console_.clear();
        // The variable is read here, so it has to be set before this call.
        auto logger = openLogger(FileLogger::debugRequested());
        logger->debug("the words");
        logger->info("12 characters");
        logger->dispose();
        EXPECT_EQ(fileEntries().contains("[DEBUG] the words"), c.written);
        EXPECT_EQ(console_.filter("the words").size(), c.written ? 1 : 0);
        EXPECT_TRUE(fileEntries().contains("[INFO] 12 characters"));
    }
    qputenv(FileLogger::kDebugVariable, saved);
    // An unset variable is read as an empty array, so an empty value is turned back into no
    // variable.
    if (saved.isEmpty())
        qunsetenv(FileLogger::kDebugVariable);
}

TEST_F(FileLoggerTest, RotatesOnlyAFileLargerThanTwoMebibytes)
{
    struct Case
    {
        qint64 size;
        bool rotated;
    };
    // 2 MiB is 2 * 1024 * 1024 = 2,097,152 bytes. A file of just that size is kept, and one more
    // byte rotates it.
    for (const Case c : {Case{2'097'152, false}, Case{2'097'153, true}}) {
        SCOPED_TRACE(c.size);
        // An old generation from an earlier pass would look like a rotation in this one.
        QFile::remove(oldPath());
        writeFile(logPath(), c.size);

        auto logger = openLogger();
        logger->dispose();

        EXPECT_EQ(QFile::exists(oldPath()), c.rotated);
        if (c.rotated) {
            EXPECT_EQ(QFileInfo(oldPath()).size(), c.size);
        }
        // The file written to is the old one appended to, or a fresh one.
        EXPECT_EQ(QFileInfo(logPath()).size() > c.size, !c.rotated);
    }
}

TEST_F(FileLoggerTest, PrunesTheOldGenerationFromEightDaysOnBeforeRotating)
{
    struct Case
    {
        std::chrono::hours age;
        bool currentTooLarge;
        bool oldSurvives;
        qint64 oldSize; // the size the old generation has afterwards, when it exists
    };
    // The limit lies between 7 * 24 + 23 = 191 hours, which is kept, and 8 * 24 = 192 hours, which
    // is pruned.
    const Case cases[] = {
        {7 * 24h + 23h, false, true, 10},
        {8 * 24h, false, false, 0},
        // Pruned first, then the rotation makes a fresh old generation that is kept.
        {8 * 24h, true, true, 2'097'153},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.age.count());
        QFile::remove(logPath());
        const auto now = clock_->wallNow();
        // The age counts back from the fake clock, which stands still during the case, so exactly
        // 192 hours stays exact.
        writeFile(oldPath(), 10, toDateTime(now - c.age));
        if (c.currentTooLarge)
            writeFile(logPath(), 2'097'153);

        openLogger()->dispose();

        ASSERT_EQ(QFile::exists(oldPath()), c.oldSurvives);
        if (c.oldSurvives) {
            // The size tells the two generations apart: 10 bytes is the file placed here,
            // 2,097,153 is the rotated log.
            EXPECT_EQ(QFileInfo(oldPath()).size(), c.oldSize);
        }
    }
}

TEST_F(FileLoggerTest, DisposeWritesWhatIsBufferedAndLaterEntriesReachOnlyTheConsole)
{
    auto logger = openLogger();
    logger->info("buffered");
    logger->dispose(); // well before the next 200 ms tick
    logger->info("after dispose");

    EXPECT_EQ(fileEntries().mid(1), QStringList({"[INFO] buffered"}));
    EXPECT_TRUE(console_.last().endsWith("[INFO] after dispose"));
}

TEST_F(FileLoggerTest, UnknownDataFolderLeavesConsoleLoggingWithOneMessage)
{
    auto logger = makeLogger(QString());
    // Initialization never succeeds here, so there is no state to wait for; the loop just gets
    // time to run the failing attempt.
    test::spinFor(50ms);
    logger->info("still logged");

    EXPECT_FALSE(logger->isInitialized());
    EXPECT_EQ(console_.filter("[LOGGER] Failed to init file logging: ").size(), 1);
    EXPECT_TRUE(console_.last().endsWith("[INFO] still logged"));
}

TEST_F(FileLoggerTest, UnwritableLogFolderLeavesConsoleLogging)
{
    // A file where the logs folder should be makes the folder impossible to create.
    QTemporaryDir other;
    // A separate folder is needed because SetUp has already made a real logs folder in dataDir_.
    writeFile(other.path() + "/logs", 1);

    auto logger = makeLogger(other.path());
    test::spinFor(50ms);

    EXPECT_FALSE(logger->isInitialized());
    EXPECT_EQ(console_.filter("[LOGGER] Failed to init file logging: ").size(), 1);
}

TEST(IsoTimestampTest, ShowsMicrosecondsOnlyWhenNotZero)
{
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", "UTC");
    // The C library takes up a changed TZ when tzset() runs, so it is called after the change and
    // again after the restore.
    tzset();
    using std::chrono::microseconds;
    const std::chrono::system_clock::time_point base{
        std::chrono::seconds(1'741'356'309)}; // 2025-03-07T14:05:09Z
    const struct
    {
        // Whole milliseconds print three digits: 123,000 µs gives ".123". Any rest switches to
        // six, with zeros kept on both sides: 123,400 µs gives ".123400" and 1 µs gives ".000001".
        microseconds fraction;
        const char *expected;
    } cases[] = {
        {microseconds(0), "2025-03-07T14:05:09.000"},
        {microseconds(123'000), "2025-03-07T14:05:09.123"},
        {microseconds(123'456), "2025-03-07T14:05:09.123456"},
        {microseconds(123'400), "2025-03-07T14:05:09.123400"},
        {microseconds(1), "2025-03-07T14:05:09.000001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatLocalIsoTimestamp(base + c.fraction), c.expected);
    // isNull() tells an unset variable from one set to empty text, so each is restored as it was.
    if (savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
    tzset();
}

} // namespace
} // namespace orvane
