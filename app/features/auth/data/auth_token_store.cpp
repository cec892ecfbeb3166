/*
 * Keeps the signed-in session as three separate text items in the secret store and decides whether
 * the stored token still counts. Construction starts a background move of items stored under
 * legacy names, and a completion signal tells readers when it is over. Reads wait for that signal
 * for a bounded time and then go on regardless. The expiry is stored as an absolute wall-clock
 * time in milliseconds, computed when a session is persisted and compared when the token is read.
 */
#include "features/auth/data/auth_token_store.h"

#include "core/errors/app_error.h"
#include "core/utils/detach.h"

#include <chrono>

namespace orvane {

namespace {

// The move takes a few secret-store calls, each bounded by the store's own time-out; after the first
// time-out the store answers from memory at once. This bounds the wait of a read on a stalled move.
constexpr std::chrono::milliseconds kMigrationBound{std::chrono::seconds(30)};

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Wall-clock time, because the stored expiry is compared in later runs of the app, where a steady
// clock's readings would mean nothing.
qint64 nowMs(const Clock &clock)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.wallNow().time_since_epoch()).count();
}

} // namespace

AuthTokenStore::AuthTokenStore(std::shared_ptr<SecureStore> store, std::shared_ptr<Clock> clock,
                               std::shared_ptr<AppLogger> logger)
    : store_(std::move(store))
    , clock_(std::move(clock))
    , logger_(std::move(logger))
    , migrationDone_(std::make_shared<CompletionSignal>())
{
    // The coroutine is static and gets its own shared pointers, so it can outlive this object.
    detach(migrateLegacyItems(store_, logger_, migrationDone_), logger_,
           QStringLiteral("legacy auth key migration"));
}

// Every coroutine here holds what it uses after a wait, so a session operation still running when the app
// tears its services down ends without touching a destroyed object.
QCoro::Task<> AuthTokenStore::migrateLegacyItems(std::shared_ptr<SecureStore> store,
                                                 std::shared_ptr<AppLogger> logger,
                                                 std::shared_ptr<CompletionSignal> done)
{
    try {
        co_await moveLegacyItems(store, logger);
    } catch (...) {
        logger->warning(QStringLiteral("Legacy auth key migration failed: ")
                        + describeException(std::current_exception()));
    }
    // Reached after a failed move as well; without it reads would sit out the full bound each
    // time.
    done->complete();
}

// The legacy token decides whether there is anything to move: without it the other legacy items
// are not looked at. An existing current token wins, and the legacy items are then just removed.
QCoro::Task<> AuthTokenStore::moveLegacyItems(std::shared_ptr<SecureStore> store,
                                              std::shared_ptr<AppLogger> logger)
{
    const std::optional<QString> legacyToken = co_await store->read(key(kLegacyTokenKey));
    if (!legacyToken)
        co_return;
    const std::optional<QString> currentToken = co_await store->read(key(kTokenKey));
    if (!currentToken) {
        co_await store->write(key(kTokenKey), *legacyToken);
        const std::optional<QString> legacyUser = co_await store->read(key(kLegacyUserKey));
        if (legacyUser)
            co_await store->write(key(kUserKey), *legacyUser);
        const std::optional<QString> legacyExpiry = co_await store->read(key(kLegacyExpiresAtKey));
        if (legacyExpiry)
            co_await store->write(key(kExpiresAtKey), *legacyExpiry);
    }
    // Removal comes after the copies, so a write that throws leaves the legacy items in place for
    // the next start.
    co_await store->remove(key(kLegacyTokenKey));
    co_await store->remove(key(kLegacyUserKey));
    co_await store->remove(key(kLegacyExpiresAtKey));
    if (!currentToken)
        logger->info(QStringLiteral("Migrated auth storage from legacy keys"));
}

QCoro::Task<> AuthTokenStore::waitForMigration()
{
    const std::shared_ptr<CompletionSignal> done = migrationDone_;
    const std::shared_ptr<AppLogger> logger = logger_;
    if (done->isCompleted())
        co_return;
    // A time-out is not an error: the caller reads whatever the store holds at that moment,
    // possibly nothing.
    const bool finished = co_await CompletionSignal::wait(done, kMigrationBound);
    if (!finished)
        logger->warning(QStringLiteral("Legacy auth key migration still running; reading without it"));
}

QCoro::Task<> AuthTokenStore::persist(AuthResponse response)
{
    const std::shared_ptr<SecureStore> store = store_;
    // Seconds become an absolute time in milliseconds: at 1700000000000 a lifetime of 3600 gives
    // 1700003600000. The clock is read before the first wait, so only the store has to be held.
    const QString expiresAt = QString::number(nowMs(*clock_) + response.expiresIn * 1000);
    co_await store->write(key(kTokenKey), response.accessToken);
    co_await store->write(key(kUserKey), response.user.toJsonText());
    co_await store->write(key(kExpiresAtKey), expiresAt);
}

QCoro::Task<std::optional<QString>> AuthTokenStore::token()
{
    const std::shared_ptr<SecureStore> store = store_;
    const std::shared_ptr<Clock> clock = clock_;
    // This call also waits for the legacy move, so the expiry read below comes after it.
    const std::optional<QString> stored = co_await tokenAllowExpired();
    if (!stored)
        co_return std::nullopt;
    const std::optional<QString> expiresAt = co_await store->read(key(kExpiresAtKey));
    if (expiresAt) {
        bool isNumber = false;
        // toLongLong() returns 0 for text that is not a number; without the flag such an item
        // would look long expired.
        const qint64 expiry = expiresAt->toLongLong(&isNumber);
        // No safety margin: the token still counts in the very millisecond of its expiry.
        if (isNumber && nowMs(*clock) > expiry)
            co_return std::nullopt;
    }
    co_return std::optional<QString>(*stored);
}

QCoro::Task<std::optional<QString>> AuthTokenStore::tokenAllowExpired()
{
    const std::shared_ptr<SecureStore> store = store_;
    co_await waitForMigration();
    std::optional<QString> stored = co_await store->read(key(kTokenKey));
    co_return stored;
}

QCoro::Task<std::optional<AuthUser>> AuthTokenStore::user()
{
    const std::shared_ptr<SecureStore> store = store_;
    co_await waitForMigration();
    const std::optional<QString> text = co_await store->read(key(kUserKey));
    if (!text)
        co_return std::nullopt;
    // A damaged item reads as no user at all, so a session restore simply stops there instead of
    // failing.
    try {
        co_return std::optional<AuthUser>(AuthUser::fromJsonText(*text));
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

// Removes the current items only; legacy ones are left to the move.
QCoro::Task<> AuthTokenStore::clear()
{
    const std::shared_ptr<SecureStore> store = store_;
    co_await store->remove(key(kTokenKey));
    co_await store->remove(key(kUserKey));
    co_await store->remove(key(kExpiresAtKey));
}

} // namespace orvane
