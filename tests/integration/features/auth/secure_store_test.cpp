#include "core/storage/secure_store.h"

#include "keyring_items.h"
#include "support/await_task.h"
#include "support/recording_logger.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

class SecureStoreTest : public ::testing::Test
{
protected:
    QString service = test::uniqueServiceName();
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    SecureStore store{service, logger};
};

TEST_F(SecureStoreTest, ItemsLiveInTheKeyringUnderTheServiceAndKey)
{
    QSignalSpy unavailable(&store, &SecureStore::unavailable);
    test::awaitTask(store.write("orvane_access_token", "tok-é✓"));

    EXPECT_EQ(test::keyringLookup(service, "orvane_access_token"), "tok-é✓");
    EXPECT_EQ(test::awaitTask(store.read("orvane_access_token")), "tok-é✓");
    EXPECT_EQ(test::awaitTask(store.read("orvane_user")), std::nullopt);

    test::awaitTask(store.remove("orvane_access_token"));
    EXPECT_EQ(test::keyringLookup(service, "orvane_access_token"), std::nullopt);
    EXPECT_EQ(test::awaitTask(store.read("orvane_access_token")), std::nullopt);
    // Removing what is not there is no failure.
    test::awaitTask(store.remove("orvane_access_token"));
    EXPECT_TRUE(store.remembers());
    EXPECT_EQ(unavailable.count(), 0);
}

TEST_F(SecureStoreTest, ReadsWhatAnotherProgramStored)
{
    ASSERT_TRUE(test::keyringStore(service, "brisaline_access_token", "legacy"));
    EXPECT_EQ(test::awaitTask(store.read("brisaline_access_token")), "legacy");
    test::awaitTask(store.remove("brisaline_access_token"));
}

} // namespace
} // namespace orvane
