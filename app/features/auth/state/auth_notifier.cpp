/*
 * Drives the signed-in state shown to the rest of the app and keeps the error reporter's user in
 * line with it. Construction starts a session restore in the background; sign-in, sign-out and
 * deletion then run as coroutines over the auth service, which does the storing. Since this object
 * can be destroyed during a wait, they check a QPointer to it before touching members or state
 * again. Services needed regardless of that are copied into locals beforehand.
 */
#include "features/auth/state/auth_notifier.h"

#include "core/errors/caught_error.h"
#include "core/utils/detach.h"
#include "features/auth/data/auth_error.h"

#include <QPointer>

#include <typeinfo>

namespace orvane {

namespace {

QString providerWord(AuthProvider provider)
{
    return provider == AuthProvider::google ? QStringLiteral("Google") : QStringLiteral("Apple");
}

QString actionOf(AuthProvider provider)
{
    return provider == AuthProvider::google ? QStringLiteral("signInWithGoogle")
                                            : QStringLiteral("signInWithApple");
}

// The class name of what is being handled, as reports name it. Call only inside a catch block.
QString caughtClassName()
{
    // Rethrowing the exception in flight gives access to its type. With no exception in flight,
    // `throw;` would terminate the program.
    try {
        throw;
    } catch (const std::exception &) {
        // Keeps what stands before the first ": ", so "A::B: text: more" gives "A::B"; the "::"
        // has no space after it and does not split.
        return describeException(std::current_exception()).section(QStringLiteral(": "), 0, 0);
    } catch (...) {
        return describeException(std::current_exception());
    }
}

} // namespace

AuthNotifier::AuthNotifier(std::shared_ptr<AuthService> authService,
                           std::shared_ptr<ErrorReporter> errorReporter, std::shared_ptr<AppLogger> logger)
    : StateNotifier<AuthState>(AuthState{})
    , authService_(std::move(authService))
    , errorReporter_(std::move(errorReporter))
    , logger_(std::move(logger))
{
    // Started in the constructor body, when the members it uses are already set.
    detach(_tryRestoreSession(), logger_, QStringLiteral("session restore"));
}

QCoro::Task<> AuthNotifier::signInWithGoogle()
{
    co_await signIn(AuthProvider::google);
}

QCoro::Task<> AuthNotifier::signInWithApple()
{
    co_await signIn(AuthProvider::apple);
}

void AuthNotifier::cancelSignIn()
{
    authService_->cancelSignIn();
}

// Shared by both providers. Failures do not reach the caller: they are logged, reported and turned
// into a failed state with a text for the user.
QCoro::Task<> AuthNotifier::signIn(AuthProvider provider)
{
    QPointer<AuthNotifier> self(this);
    // Held here: the handlers below run after waits that this object may not outlive.
    const std::shared_ptr<AuthService> service = authService_;
    const std::shared_ptr<AppLogger> logger = logger_;
    const std::shared_ptr<ErrorReporter> reporter = errorReporter_;
    setState(state().loading(provider));
    const QString action = actionOf(provider);
    const QString word = providerWord(provider);
    // The outcome is carried out of the try block, so the check of `self` and the state change
    // stand once below for success and failure alike.
    std::optional<AuthResponse> response;
    std::optional<QString> failure;
    try {
        if (provider == AuthProvider::google)
            response = co_await service->signInWithGoogle();
        else
            response = co_await service->signInWithApple();
    } catch (const AuthError &error) {
        logger->error(word + QStringLiteral(" sign-in failed"), error.toString(), error.stackTrace());
        reporter->captureException(std::current_exception(),
                                   {{QStringLiteral("action"), action},
                                    {QStringLiteral("errorType"), QStringLiteral("AuthError")},
                                    {QStringLiteral("errorMessage"), error.message()}},
                                   error.stackTrace());
        // The user sees only this text; the technical message went to the log and the report.
        failure = error.userMessage();
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        logger->error(QStringLiteral("Unexpected sign-in error"), caught.text, caught.stackTrace);
        reporter->captureException(
            std::current_exception(),
            {{QStringLiteral("action"), action}, {QStringLiteral("errorType"), caughtClassName()}},
            caught.stackTrace);
        failure = AuthError::signInFailedText();
    }
    // Logging and reporting above have already happened through the held pointers; only the state
    // change is dropped when the notifier is gone.
    if (!self)
        co_return;
    if (!response) {
        setState(AuthState::failed(failure.value_or(AuthError::signInFailedText())));
        co_return;
    }
    becomeAuthenticated(response->user);
    logger_->info(QStringLiteral("Signed in with %1: user=%2").arg(word, response->user.id));
    announceIfNotRemembered();
}

// The one way into the authenticated state, for sign-in, restore and silent refresh, so the
// reporter's user cannot be forgotten on one of them. The reporter is given the id only.
void AuthNotifier::becomeAuthenticated(const AuthUser &user)
{
    setState(AuthState::authenticated(user));
    errorReporter_->setUser(user.id);
}

void AuthNotifier::announceIfNotRemembered()
{
    if (notRememberedAnnounced_ || authService_->remembersSession())
        return;
    // Set before the signal goes out, so a slot that signs in again cannot trigger a second
    // announcement.
    notRememberedAnnounced_ = true;
    emit sessionNotRemembered(notRememberedText());
}

// Restoring is optional work at startup, so whatever it throws ends as a warning.
QCoro::Task<> AuthNotifier::_tryRestoreSession()
{
    const std::shared_ptr<AppLogger> logger = logger_;
    try {
        co_await restoreSession();
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        logger->warning(QStringLiteral("Failed to restore session"), caught.text, caught.stackTrace);
    }
}

// Tries the cheapest route first. Without a stored user nothing happens; an unexpired token signs
// in at once and is refreshed in the background; an expired one must be refreshed before the user
// counts as signed in.
QCoro::Task<> AuthNotifier::restoreSession()
{
    QPointer<AuthNotifier> self(this);
    const std::optional<AuthUser> user = co_await authService_->getStoredUser();
    if (!self || !user)
        co_return;
    const std::optional<QString> token = co_await authService_->getStoredToken();
    if (!self)
        co_return;
    if (token) {
        becomeAuthenticated(*user);
        logger_->info(QStringLiteral("Session restored for user=") + user->id);
        detach(_refreshTokenSilently(*token), logger_, QStringLiteral("silent token refresh"));
        co_return;
    }
    // getStoredToken() answers nothing both for a missing and for an expired token; this second
    // read tells the two apart.
    const std::optional<QString> expired = co_await authService_->getStoredTokenAllowExpired();
    if (!self || !expired)
        co_return;
    std::optional<AuthResponse> refreshed;
    // Kept for use after the handler, because C++ does not allow co_await inside a catch block and
    // clearAuth() has to be awaited.
    QString failure;
    try {
        refreshed = co_await authService_->refreshToken(*expired);
    } catch (...) {
        failure = describeException(std::current_exception());
    }
    if (!self)
        co_return;
    // A refresh that threw ends the stored session here, whereas _refreshTokenSilently() only
    // logs, as its token still counts.
    if (!refreshed) {
        logger_->info(QStringLiteral("Stored session could not be refreshed: ") + failure);
        co_await authService_->clearAuth();
        co_return;
    }
    becomeAuthenticated(refreshed->user);
    logger_->info(QStringLiteral("Session restored via refresh for user=") + refreshed->user.id);
}

QCoro::Task<> AuthNotifier::_refreshTokenSilently(QString token)
{
    QPointer<AuthNotifier> self(this);
    try {
        const AuthResponse refreshed = co_await authService_->refreshToken(token);
        // The service has already stored the new session; this only brings the user's details up
        // to date.
        if (self)
            becomeAuthenticated(refreshed.user);
    } catch (...) {
        if (self)
            logger_->warning(QStringLiteral("Silent token refresh failed: ")
                             + describeException(std::current_exception()));
    }
}

QCoro::Task<> AuthNotifier::signOut()
{
    QPointer<AuthNotifier> self(this);
    const std::shared_ptr<AuthService> service = authService_;
    const std::shared_ptr<AppLogger> logger = logger_;
    // Remembers whether the session was cleared, since the fallback needs co_await and so cannot
    // stand in the handler.
    bool cleared = false;
    try {
        // An expired token will do here, so the backend is still told about the sign-out.
        const std::optional<QString> token = co_await service->getStoredTokenAllowExpired();
        if (token)
            co_await service->signOut(*token);
        else
            co_await service->clearAuth();
        cleared = true;
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        logger->warning(QStringLiteral("Sign-out error (clearing locally)"), caught.text, caught.stackTrace);
    }
    // A second attempt after a failure above. If it throws too, the exception goes to the caller
    // and the state stays signed in.
    if (!cleared)
        co_await service->clearAuth();
    if (!self)
        co_return;
    errorReporter_->clearUser();
    setState(AuthState{});
    logger_->info(QStringLiteral("User signed out"));
}

QCoro::Task<> AuthNotifier::deleteAccount()
{
    QPointer<AuthNotifier> self(this);
    const std::shared_ptr<AuthService> service = authService_;
    const std::shared_ptr<AppLogger> logger = logger_;
    try {
        const std::optional<QString> token = co_await service->getStoredToken();
        if (token)
            co_await service->deleteAccount(*token);
        else
            co_await service->clearAuth();
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        logger->error(QStringLiteral("Account deletion failed"), caught.text, caught.stackTrace);
        // Unlike signOut(), this hands the failure to the caller and leaves the state unchanged,
        // so the caller must handle it.
        throw;
    }
    if (!self)
        co_return;
    errorReporter_->clearUser();
    setState(AuthState{});
    logger_->info(QStringLiteral("Account deleted"));
}

} // namespace orvane
