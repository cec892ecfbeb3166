#pragma once

#include "core/logging/app_logger.h"
#include "core/storage/secure_store.h"
#include "core/utils/clock.h"
#include "features/auth/data/auth_response.h"
#include "features/auth/data/auth_user.h"
#include "services/stt/completion_signal.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace orvane {

// The account's three secret-store items (token, user, expiry) and the one-time move of the items an
// older version stored under its own names. Every read waits until that move has finished.
class AuthTokenStore
{
public:
    static constexpr auto kTokenKey = "orvane_access_token";
    static constexpr auto kUserKey = "orvane_user";
    static constexpr auto kExpiresAtKey = "orvane_token_expires_at";
    static constexpr auto kLegacyTokenKey = "brisaline_access_token";
    static constexpr auto kLegacyUserKey = "brisaline_user";
    static constexpr auto kLegacyExpiresAtKey = "brisaline_token_expires_at";

    // Starts the legacy move at once.
    AuthTokenStore(std::shared_ptr<SecureStore> store, std::shared_ptr<Clock> clock,
                   std::shared_ptr<AppLogger> logger);

    QCoro::Task<> persist(AuthResponse response);
    // The token unless its stored expiry has passed; a missing or unreadable expiry counts as unexpired.
    QCoro::Task<std::optional<QString>> token();
    QCoro::Task<std::optional<QString>> tokenAllowExpired();
    // Nothing when the item is missing or does not decode.
    QCoro::Task<std::optional<AuthUser>> user();
    QCoro::Task<> clear();

    const std::shared_ptr<SecureStore> &secureStore() const { return store_; }

private:
    static QCoro::Task<> migrateLegacyItems(std::shared_ptr<SecureStore> store,
                                            std::shared_ptr<AppLogger> logger,
                                            std::shared_ptr<CompletionSignal> done);
    static QCoro::Task<> moveLegacyItems(std::shared_ptr<SecureStore> store,
                                         std::shared_ptr<AppLogger> logger);
    QCoro::Task<> waitForMigration();

    std::shared_ptr<SecureStore> store_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<CompletionSignal> migrationDone_;
};

} // namespace orvane
