/*
 * Checks PreferenceStore on a real SQLite file in a temporary folder: typed values, overwriting,
 * and what survives a restart or a killed process. Later tests spoil the file or its surroundings
 * before opening a store. Damaged content is moved aside and a fresh store started, while a file
 * that cannot be opened or written for other reasons stays in place and the store refuses writes.
 * The fixture can open the same path again and again, so a second store shows what the first one
 * left on disk.
 */
#include "core/storage/preference_store.h"

#include "support/fake_clock.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

namespace orvane {
namespace {

class PreferenceStoreTest : public testing::Test
{
protected:
    // Each call makes a new store, but they share the logger and the clock, so error entries add
    // up over a test.
    std::unique_ptr<PreferenceStore> open(const QString &path)
    {
        return std::make_unique<PreferenceStore>(path, logger_, clock_);
    }
    std::unique_ptr<PreferenceStore> open() { return open(path()); }
    QString path() const { return dir_.path() + "/preferences.sqlite"; }

    // Matches only the names of files set aside, so the live database and its side files are not
    // counted.
    QStringList asideFiles() const
    {
        return QDir(dir_.path()).entryList({"preferences.sqlite.unreadable-*"}, QDir::Files);
    }

    QTemporaryDir dir_;
    std::shared_ptr<test::RecordingLogger> logger_ = std::make_shared<test::RecordingLogger>();
    std::shared_ptr<test::FakeClock> clock_ = std::make_shared<test::FakeClock>();
};

TEST_F(PreferenceStoreTest, KeepsTypedValuesAndRefusesTheOtherType)
{
    auto store = open();
    // 300,000 characters of two bytes each in UTF-8, so 600,000 bytes have to come back unchanged.
    const QString longText(300'000, QChar(u'é'));
    store->setBool("flag_on", true);
    store->setBool("flag_off", false);
    store->setText("empty", "");
    store->setText("unicode", "naïve 😀 — ✓");
    store->setText("long", longText);

    EXPECT_EQ(store->getBool("flag_on"), true);
    EXPECT_EQ(store->getBool("flag_off"), false);
    // An empty text is a stored value, unlike the missing key below, which gives no value at all.
    EXPECT_EQ(store->getText("empty"), QString(""));
    EXPECT_EQ(store->getText("unicode"), QString("naïve 😀 — ✓"));
    EXPECT_EQ(store->getText("long"), longText);
    EXPECT_EQ(store->getText("missing"), std::nullopt);
    EXPECT_EQ(store->getBool("missing"), std::nullopt);
    EXPECT_FALSE(store->contains("missing"));

    // The wrong type is an error, not a missing value, so a caller cannot mistake the one for the
    // other.
    EXPECT_THROW(store->getBool("unicode"), PreferenceTypeError);
    EXPECT_THROW(store->getText("flag_on"), PreferenceTypeError);
    EXPECT_TRUE(store->contains("flag_off"));
}

TEST_F(PreferenceStoreTest, OverwritingAndRemoving)
{
    auto store = open();
    store->setBool("key", true);
    // A key has one value whatever its type: the text replaces the bool, and reading it as text
    // does not throw.
    store->setText("key", "now text");
    EXPECT_EQ(store->getText("key"), QString("now text"));

    store->remove("key");
    // Removing a key that does not exist is no error.
    store->remove("never_there");
    EXPECT_FALSE(store->contains("key"));
    EXPECT_EQ(store->getText("key"), std::nullopt);
}

TEST_F(PreferenceStoreTest, KeysAreDataNotSql)
{
    auto store = open();
    // Pasted into a statement as text, the quote would end the literal and the rest would run as
    // SQL. The second key shows that the table is still there.
    const QString hostile = "x'); DROP TABLE preferences; --";
    store->setText(hostile, "value");
    store->setText("other", "kept");
    EXPECT_EQ(store->getText(hostile), QString("value"));
    EXPECT_EQ(store->getText("other"), QString("kept"));
}

TEST_F(PreferenceStoreTest, ValuesSurviveReopening)
{
    // The temporary store is destroyed at the end of the statement, so each write is closed before
    // the next store opens.
    open()->setText("orvane_history", "[1,2,3]");
    open()->setBool("orvane_onboarding_complete", true);

    auto reopened = open();
    EXPECT_EQ(reopened->getText("orvane_history"), QString("[1,2,3]"));
    EXPECT_EQ(reopened->getBool("orvane_onboarding_complete"), true);
    EXPECT_TRUE(asideFiles().isEmpty());
}

using PreferenceStoreDeathTest = PreferenceStoreTest;

TEST_F(PreferenceStoreDeathTest, AWriteThatReturnedSurvivesAKillOfTheProcess)
{
    // Forked, so the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The block runs in the child process. SIGKILL runs no destructor and no exit handler, so the
    // value has to be kept by setText() itself and not by closing the store.
    EXPECT_EXIT(
        {
            PreferenceStore store(path(), logger_, clock_);
            store.setText("orvane_notes", "the words");
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");

    EXPECT_EQ(open()->getText("orvane_notes"), QString("the words"));
}

TEST_F(PreferenceStoreTest, UnreadableFileIsSetAsideAndAFreshStoreStarts)
{
    const auto writeGarbage = [](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, '\x5a'));
    };
    // Writes a valid database whose table has the expected name but other columns, so it opens as
    // SQLite and fails only on its schema.
    const auto writeForeignDatabase = [](const QString &path) {
        {
            auto db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(QSqlQuery(db).exec("CREATE TABLE preferences (name TEXT)"));
            db.close();
        }
        // Qt wants no QSqlDatabase object of a connection left when it is removed, so the inner
        // block ends first.
        QSqlDatabase::removeDatabase("foreign");
    };
    const struct
    {
        const char *what;
        std::function<void(const QString &)> spoil;
    } cases[] = {{"not a database", writeGarbage}, {"another schema", writeForeignDatabase}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the database, its side files and the file set aside by the previous case, so
        // that exactly one is found below.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        logger_->entries.clear();
        c.spoil(path());
        QFile original(path());
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        // Read before the store opens, to prove later that the file set aside is unchanged byte
        // for byte.
        const QByteArray originalBytes = original.readAll();

        auto store = open();
        store->setText("key", "fresh");
        EXPECT_EQ(store->getText("key"), QString("fresh"));

        const QStringList aside = asideFiles();
        ASSERT_EQ(aside.size(), 1) << aside.join(", ").toStdString();
        QFile kept(dir_.path() + "/" + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), originalBytes);
        EXPECT_EQ(logger_->withLevel("ERROR").size(), 1) << logger_->entries.join('\n').toStdString();
    }
}

TEST_F(PreferenceStoreTest, StoreThatCannotOpenReadsNothingAndRefusesWrites)
{
    // A plain file stands where the path needs a folder, so the database can be neither opened nor
    // created.
    QFile blocker(dir_.path() + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto store = open(dir_.path() + "/not-a-folder/preferences.sqlite");

    EXPECT_EQ(store->getText("key"), std::nullopt);
    EXPECT_THROW(store->setText("key", "value"), PreferenceStoreError);
    EXPECT_THROW(store->remove("key"), PreferenceStoreError);
    // One error for the failed opening; the read and the two refused writes add none.
    EXPECT_EQ(logger_->withLevel("ERROR").size(), 1);
}

// A disk that fills up is a passing condition, not a damaged file: the store is kept as it is, for the
// next start to open once there is room again. The file size limit of the process stands in for the full
// disk (SIGXFSZ ignored, so writes past it fail with EFBIG as a full disk fails with ENOSPC).
TEST_F(PreferenceStoreTest, StoreOnAFullDiskIsKeptForTheNextStart)
{
    open()->setText("key", "kept");
    // The first store is closed by now. With the side files gone, the value must come from the
    // main file alone.
    QFile::remove(path() + "-wal");
    QFile::remove(path() + "-shm");

    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlim_t unlimited = limit.rlim_cur;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again.
    limit.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    auto onFullDisk = open();
    // Lifted right after the opening, so that just the store's start meets the limit and later
    // writes of the test process do not.
    limit.rlim_cur = unlimited;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);

    // There is room again, but a store whose opening failed keeps refusing writes; only a new one
    // can recover.
    EXPECT_THROW(onFullDisk->setText("key", "lost"), PreferenceStoreError);
    EXPECT_EQ(asideFiles(), QStringList());
    EXPECT_EQ(logger_->withLevel("ERROR").size(), 1) << logger_->entries.join('\n').toStdString();
    // Closed before the same path is opened again.
    onFullDisk.reset();
    EXPECT_EQ(open()->getText("key"), QString("kept"));
}

} // namespace
} // namespace orvane
