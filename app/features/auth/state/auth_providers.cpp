/*
 * Wires the account together: each provider builds one object from the providers it watches, from
 * the secret store and token store up through the auth service to the notifier. The service and
 * the interceptor share one HTTP client, and the interceptor is added to that client only after
 * the service exists. Building the notifier also links it to the interceptor, so an expired
 * session leads to a sign-out. Objects lower in this chain reach the ones above through weak
 * pointers, which keeps them from prolonging each other's lives.
 */
#include "features/auth/state/auth_providers.h"

#include "core/network/http_client_provider.h"
#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/data/browser_google_sign_in.h"
#include "services/auth/google_oauth_config.h"

#include <QDesktopServices>
#include <QPointer>

namespace orvane {

const Provider<SecureStore> secureStoreProvider{"secureStoreProvider", [](ProviderRef &ref) {
                                                    return std::make_shared<SecureStore>(
                                                        QStringLiteral("Orvane"), ref.watch(loggerProvider));
                                                }};

const Provider<AuthTokenStore> authTokenStoreProvider{
    "authTokenStoreProvider", [](ProviderRef &ref) {
        return std::make_shared<AuthTokenStore>(ref.watch(secureStoreProvider), ref.watch(clockProvider),
                                                ref.watch(loggerProvider));
    }};

const Provider<UrlOpener> urlOpenerProvider{
    "urlOpenerProvider", [](ProviderRef &) {
        // The result of openUrl says only that the desktop took the request, not that a page was
        // loaded.
        return std::make_shared<UrlOpener>([](const QUrl &url) { return QDesktopServices::openUrl(url); });
    }};

const Provider<GoogleIdentity> googleIdentityProvider{
    "googleIdentityProvider", [](ProviderRef &ref) -> std::shared_ptr<GoogleIdentity> {
        return std::make_shared<BrowserGoogleSignIn>(GoogleOAuthConfig::fromEnvironment(),
                                                     *ref.watch(urlOpenerProvider));
    }};

const Provider<AuthService> authServiceProvider{
    "authServiceProvider", [](ProviderRef &ref) -> std::shared_ptr<AuthService> {
        return std::make_shared<AuthRepository>(
            ref.watch(httpClientProvider), ref.watch(loggerProvider), *ref.watch(workerUrlProvider),
            ref.watch(authTokenStoreProvider), ref.watch(googleIdentityProvider));
    }};

const Provider<AuthInterceptor> authInterceptorProvider{
    "authInterceptorProvider", [](ProviderRef &ref) {
        const std::shared_ptr<HttpClient> client = ref.watch(httpClientProvider);
        // The service is itself built on this client, so the interceptor, which needs both, cannot
        // be given to the client when that is created and is added afterwards.
        auto interceptor = std::make_shared<AuthInterceptor>(
            ref.watch(authServiceProvider), ref.watch(loggerProvider), *ref.watch(workerUrlProvider), client);
        client->addInterceptor(interceptor);
        // Takes the interceptor off the client when this provider's value is disposed of; without
        // it a rebuilt provider would leave the old one installed beside the new. The client is
        // held weakly because it may already be gone, in which case nothing is left to undo.
        ref.onDispose([weakClient = std::weak_ptr<HttpClient>(client), interceptor] {
            if (const auto client = weakClient.lock())
                client->removeInterceptor(interceptor);
        });
        return interceptor;
    }};

const NotifierProvider<AuthNotifier> authNotifierProvider{
    "authNotifierProvider", [](ProviderRef &ref) {
        auto notifier = std::make_shared<AuthNotifier>(
            ref.watch(authServiceProvider), ref.watch(errorReporterProvider), ref.watch(loggerProvider));
        const std::shared_ptr<AppLogger> logger = ref.watch(loggerProvider);
        // Watching the interceptor here also brings it into being, and so onto the client,
        // together with the notifier. The callback holds a QPointer, which turns null when the
        // notifier is destroyed; an expiry reported after that does nothing.
        ref.watch(authInterceptorProvider)
            ->setOnSessionExpired([notifier = QPointer<AuthNotifier>(notifier.get()), logger] {
                if (notifier)
                    detach(notifier->signOut(), logger, QStringLiteral("sign-out after an expired session"));
            });
        return notifier;
    }};

// Declared with the core providers, which every client of the backend reads; the account gives it its value.
const Provider<AccessTokenGetter> accessTokenGetterProvider{
    "accessTokenGetterProvider", [](ProviderRef &ref) {
        // Held weakly so that a getter kept by a backend client does not keep the account service
        // alive; once the service is gone, the getter answers with no token.
        const std::weak_ptr<AuthService> authService = ref.watch(authServiceProvider);
        return std::make_shared<AccessTokenGetter>([authService]() -> QCoro::Task<std::optional<QString>> {
            // This local lives in the coroutine's frame, so the service survives until the awaited
            // token read has finished, even if its provider lets go of it meanwhile.
            const std::shared_ptr<AuthService> service = authService.lock();
            if (!service)
                co_return std::nullopt;
            std::optional<QString> token = co_await service->getStoredToken();
            co_return token;
        });
    }};

} // namespace orvane
