#include "core/errors/error_queue_db.h"
#include "core/errors/error_queue_error.h"

#include "queue_file.h"
#include "support/await_task.h"
#include "support/fake_clock.h"
#include "support/recording_logger.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct QueueDbRig
{
    QTemporaryDir dir;
    QString path = dir.filePath("error_queue.db");
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    ErrorQueueDb db{path, logger, std::make_shared<test::FakeClock>()};

    void enqueue(const QString &id, const QString &error)
    {
        test::awaitTask(db.enqueue({.id = id, .timestamp = "2026-01-01T00:00:00.000Z", .error = error}));
    }
};

TEST(ErrorQueueDbTest, AReportWithTheIdOfAStoredOneReplacesIt)
{
    QueueDbRig rig;
    rig.enqueue("1700000000000-abcdef", "older");
    rig.enqueue("1700000000000-abcdee", "other");
    rig.enqueue("1700000000000-abcdef", "newer");

    const QList<ErrorReport> pending = test::awaitTask(rig.db.pending());
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending.at(0).error, "other");
    EXPECT_EQ(pending.at(1).error, "newer");
}

TEST(ErrorQueueDbTest, CreatesTheTableOnFirstUseAndOpensAgainAfterClose)
{
    QueueDbRig rig;
    EXPECT_FALSE(QFile::exists(rig.path)) << "nothing is written before the first use";
    EXPECT_TRUE(test::awaitTask(rig.db.pending()).isEmpty());
    EXPECT_TRUE(QFile::exists(rig.path));

    rig.enqueue("1-000001", "first");
    test::awaitTask(rig.db.close());
    rig.enqueue("1-000002", "second");
    test::awaitTask(rig.db.incrementRetry({"1-000001"}));
    test::awaitTask(rig.db.remove({}));
    EXPECT_EQ(test::QueueFile(rig.path).errors(), QStringList({"first", "second"}));
    EXPECT_EQ(test::QueueFile(rig.path).retryCount("first"), 1);
    EXPECT_EQ(test::QueueFile(rig.path).retryCount("second"), 0);
}

TEST(ErrorQueueDbTest, FailsEachUseWhileTheFolderCannotHoldTheFileAndRecoversOnceItCan)
{
    QTemporaryDir dir;
    const QString blocked = dir.filePath("not-a-folder");
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto logger = std::make_shared<test::RecordingLogger>();
    ErrorQueueDb db(blocked + "/error_queue.db", logger, std::make_shared<test::FakeClock>());
    EXPECT_THROW(test::awaitTask(db.pending()), ErrorQueueError);
    EXPECT_THROW(test::awaitTask(db.enqueue({.id = "1-000001", .timestamp = "t", .error = "e"})),
                 ErrorQueueError);

    ASSERT_TRUE(QFile::remove(blocked));
    test::awaitTask(db.enqueue({.id = "1-000001", .timestamp = "t", .error = "e"}));
    EXPECT_EQ(test::awaitTask(db.pending()).size(), 1);
}

} // namespace
} // namespace orvane
