#pragma once

#include "core/providers/provider.h"
#include "core/storage/secure_store.h"
#include "features/auth/data/auth_service.h"
#include "features/auth/data/auth_token_store.h"
#include "features/auth/data/google_identity.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/data/auth_interceptor.h"
#include "services/auth/url_opener.h"

namespace orvane {

// The secret store of the account's items, service name "Orvane".
extern const Provider<SecureStore> secureStoreProvider;
extern const Provider<AuthTokenStore> authTokenStoreProvider;
// Opens the system browser (QDesktopServices); tests put a stand-in browser here.
extern const Provider<UrlOpener> urlOpenerProvider;
extern const Provider<GoogleIdentity> googleIdentityProvider;
extern const Provider<AuthService> authServiceProvider;
// Installed on the shared HTTP client while it exists.
extern const Provider<AuthInterceptor> authInterceptorProvider;
extern const NotifierProvider<AuthNotifier> authNotifierProvider;

} // namespace orvane
