#include "features/auth/data/auth_token_store.h"

#include "keyring_items.h"
#include "support/await_task.h"
#include "support/fake_clock.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

const AuthUser kUser{.id = "user-42", .email = "ada@example.org", .name = "Ada", .provider = "google"};

class AuthTokenStoreTest : public ::testing::Test
{
protected:
    ~AuthTokenStoreTest() override
    {
        for (const char *key : {AuthTokenStore::kTokenKey, AuthTokenStore::kUserKey,
                                AuthTokenStore::kExpiresAtKey, AuthTokenStore::kLegacyTokenKey,
                                AuthTokenStore::kLegacyUserKey, AuthTokenStore::kLegacyExpiresAtKey})
            test::awaitTask(secure->remove(QString::fromLatin1(key)));
    }

    std::unique_ptr<AuthTokenStore> makeStore()
    {
        return std::make_unique<AuthTokenStore>(secure, clock, logger);
    }
    std::optional<QString> keyring(const char *key) const
    {
        return test::keyringLookup(service, QString::fromLatin1(key));
    }
    qint64 nowMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock->wallNow().time_since_epoch())
            .count();
    }

    QString service = test::uniqueServiceName();
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<SecureStore> secure = std::make_shared<SecureStore>(service, logger);
};

TEST_F(AuthTokenStoreTest, PersistWritesTheThreeItemsAndClearRemovesThem)
{
    const auto store = makeStore();
    test::awaitTask(store->persist({.accessToken = "access-1", .expiresIn = 3600, .user = kUser}));

    EXPECT_EQ(keyring(AuthTokenStore::kTokenKey), "access-1");
    EXPECT_EQ(keyring(AuthTokenStore::kUserKey),
              R"({"id":"user-42","email":"ada@example.org","name":"Ada","provider":"google"})");
    EXPECT_EQ(keyring(AuthTokenStore::kExpiresAtKey), QString::number(nowMs() + 3'600'000));
    EXPECT_EQ(test::awaitTask(store->user()), kUser);

    test::awaitTask(store->clear());
    EXPECT_EQ(keyring(AuthTokenStore::kTokenKey), std::nullopt);
    EXPECT_EQ(keyring(AuthTokenStore::kUserKey), std::nullopt);
    EXPECT_EQ(keyring(AuthTokenStore::kExpiresAtKey), std::nullopt);
    EXPECT_EQ(test::awaitTask(store->tokenAllowExpired()), std::nullopt);
}

TEST_F(AuthTokenStoreTest, ExpiryHasNoMarginAndAnUnreadableExpiryCountsAsUnexpired)
{
    struct Case
    {
        const char *name;
        std::optional<QString> expiresAt; // absent: no expiry item
        bool unexpired;
    };
    const Case cases[] = {
        {"expiring this very millisecond", QString::number(nowMs()), true},
        {"expired one millisecond ago", QString::number(nowMs() - 1), false},
        {"expiring in an hour", QString::number(nowMs() + 3'600'000), true},
        {"no expiry item", std::nullopt, true},
        {"expiry not a number", QStringLiteral("tomorrow"), true},
        {"expiry not a decimal integer", QStringLiteral("1.5e12"), true},
    };
    const auto store = makeStore();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::keyringStore(service, AuthTokenStore::kTokenKey, "stored-token"));
        if (c.expiresAt) {
            ASSERT_TRUE(test::keyringStore(service, AuthTokenStore::kExpiresAtKey, *c.expiresAt));
        } else {
            test::awaitTask(secure->remove(AuthTokenStore::kExpiresAtKey));
        }

        EXPECT_EQ(test::awaitTask(store->token()),
                  c.unexpired ? std::optional<QString>("stored-token") : std::nullopt);
        EXPECT_EQ(test::awaitTask(store->tokenAllowExpired()), "stored-token");
    }
}

TEST_F(AuthTokenStoreTest, AStoredUserThatDoesNotDecodeIsNoUser)
{
    for (const QString &text : {QStringLiteral("{not json"), QStringLiteral(R"({"id":"u","email":"e"})"),
                                QStringLiteral(R"({"id":1,"email":"e","name":null,"provider":"google"})")}) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(test::keyringStore(service, AuthTokenStore::kUserKey, text));
        EXPECT_EQ(test::awaitTask(makeStore()->user()), std::nullopt);
    }
    ASSERT_TRUE(test::keyringStore(service, AuthTokenStore::kUserKey,
                                   R"({"id":"u","email":"e","name":null,"provider":"apple"})"));
    const std::optional<AuthUser> user = test::awaitTask(makeStore()->user());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, std::nullopt);
}

TEST_F(AuthTokenStoreTest, LegacyItemsMoveOnceAndOnlyWhenNoCurrentTokenExists)
{
    struct Case
    {
        const char *name;
        bool currentTokenExists;
        QString expectedToken;
        bool migratedLogged;
    };
    const Case cases[] = {
        {"only legacy items", false, QStringLiteral("legacy-token"), true},
        {"both exist: the current items win", true, QStringLiteral("current-token"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logger->entries.clear();
        test::awaitTask(makeStore()->clear());
        ASSERT_TRUE(test::keyringStore(service, AuthTokenStore::kLegacyTokenKey, "legacy-token"));
        ASSERT_TRUE(
            test::keyringStore(service, AuthTokenStore::kLegacyUserKey,
                               R"({"id":"old","email":"o@example.org","name":null,"provider":"apple"})"));
        ASSERT_TRUE(test::keyringStore(service, AuthTokenStore::kLegacyExpiresAtKey, "4102444800000"));
        if (c.currentTokenExists) {
            ASSERT_TRUE(test::keyringStore(service, AuthTokenStore::kTokenKey, "current-token"));
        }

        const auto store = makeStore();
        EXPECT_EQ(test::awaitTask(store->tokenAllowExpired()), c.expectedToken);

        EXPECT_EQ(keyring(AuthTokenStore::kLegacyTokenKey), std::nullopt);
        EXPECT_EQ(keyring(AuthTokenStore::kLegacyUserKey), std::nullopt);
        EXPECT_EQ(keyring(AuthTokenStore::kLegacyExpiresAtKey), std::nullopt);
        EXPECT_EQ(logger->entries.contains("INFO Migrated auth storage from legacy keys"), c.migratedLogged);
        if (!c.currentTokenExists) {
            EXPECT_EQ(test::awaitTask(store->token()), "legacy-token");
            EXPECT_EQ(test::awaitTask(store->user())->id, "old");
            EXPECT_EQ(keyring(AuthTokenStore::kExpiresAtKey), "4102444800000");
        }
    }
}

} // namespace
} // namespace orvane
