#include "core/storage/secure_store.h"

#include "support/await_task.h"
#include "support/recording_logger.h"
#include "support/silent_bus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(SecureStoreUnavailableTest, AHangingKeyringIsGivenUpWithinTheBoundAndNothingIsWrittenElsewhere)
{
    test::SilentBus bus;
    const QString home = QDir::homePath();
    auto logger = std::make_shared<test::RecordingLogger>();
    SecureStore store(QStringLiteral("OrvaneUnavailable"), logger, std::chrono::milliseconds(800));
    QSignalSpy unavailable(&store, &SecureStore::unavailable);

    QElapsedTimer timer;
    timer.start();
    test::awaitTask(store.write("orvane_access_token", "secret-token-value"), std::chrono::seconds(5));
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_FALSE(store.remembers());
    EXPECT_EQ(unavailable.count(), 1);
    ASSERT_EQ(logger->withLevel("WARN").size(), 1);

    // For the rest of the run the session lives in memory, and the store answers at once.
    timer.restart();
    EXPECT_EQ(test::awaitTask(store.read("orvane_access_token")), "secret-token-value");
    test::awaitTask(store.remove("orvane_access_token"));
    EXPECT_EQ(test::awaitTask(store.read("orvane_access_token")), std::nullopt);
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_EQ(unavailable.count(), 1);
    EXPECT_FALSE(logger->entries.join('\n').contains("secret-token-value"));

    // No fallback file anywhere under the user's folders.
    QProcess grep;
    grep.start(QStringLiteral("grep"), {QStringLiteral("-rl"), QStringLiteral("secret-token-value"), home});
    ASSERT_TRUE(grep.waitForFinished(10000));
    EXPECT_EQ(grep.readAllStandardOutput(), QByteArray());
}

} // namespace
} // namespace orvane
