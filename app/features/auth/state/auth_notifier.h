#pragma once

#include "core/errors/error_reporter.h"
#include "core/logging/app_logger.h"
#include "core/providers/state_notifier.h"
#include "features/auth/data/auth_service.h"
#include "features/auth/state/auth_state.h"

#include <QCoroTask>

#include <memory>

namespace orvane {

// The account state that screens watch, and what the user does with the account: sign in, sign out,
// delete it. Restores a stored session as soon as it is constructed (without waiting).
class AuthNotifier final : public StateNotifier<AuthState>
{
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ isSignedIn NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool googleSignInAvailable READ isGoogleSignInAvailable CONSTANT)
    Q_PROPERTY(bool appleSignInAvailable READ isAppleSignInAvailable CONSTANT)

public:
    // What a screen shows once when the secret store cannot keep the sign-in.
    static QString notRememberedText()
    {
        return QStringLiteral("Your sign-in can't be remembered: no keyring is available on this computer. "
                              "You will need to sign in again the next time you start Orvane.");
    }

    AuthNotifier(std::shared_ptr<AuthService> authService, std::shared_ptr<ErrorReporter> errorReporter,
                 std::shared_ptr<AppLogger> logger);

    // Never throw: a failure ends in the state's errorMessage.
    QCoro::Task<> signInWithGoogle();
    QCoro::Task<> signInWithApple();
    // Ends a sign-in that waits for the browser; it then fails like any other sign-in.
    void cancelSignIn();
    // Never fails for the user: local data is cleared whatever the backend says.
    QCoro::Task<> signOut();
    // Throws when the backend could not delete the account; the session then stays.
    QCoro::Task<> deleteAccount();

    bool isSignedIn() const { return state().status == AuthStatus::authenticated; }
    bool isBusy() const { return state().status == AuthStatus::loading; }
    QString errorMessage() const { return state().errorMessage.value_or(QString()); }
    bool isGoogleSignInAvailable() const { return authService_->isGoogleSignInAvailable(); }
    bool isAppleSignInAvailable() const { return authService_->isAppleSignInAvailable(); }

signals:
    // Emitted at most once per run, with notRememberedText().
    void sessionNotRemembered(const QString &message);

private:
    QCoro::Task<> signIn(AuthProvider provider);
    QCoro::Task<> _tryRestoreSession();
    QCoro::Task<> restoreSession();
    QCoro::Task<> _refreshTokenSilently(QString token);
    void becomeAuthenticated(const AuthUser &user);
    // Tells the user, once per run, when the sign-in will not outlive the app.
    void announceIfNotRemembered();

    std::shared_ptr<AuthService> authService_;
    std::shared_ptr<ErrorReporter> errorReporter_;
    std::shared_ptr<AppLogger> logger_;
    bool notRememberedAnnounced_ = false;
};

} // namespace orvane
