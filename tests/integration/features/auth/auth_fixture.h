#pragma once

#include "core/network/http_client_provider.h"
#include "core/providers/core_providers.h"
#include "fakes/fake_auth_backend.h"
#include "fakes/fake_google_auth_server.h"
#include "fakes/stand_in_browser.h"
#include "features/auth/data/auth_error.h"
#include "features/auth/state/auth_providers.h"
#include "keyring_items.h"
#include "support/await_task.h"
#include "support/recording_error_reporter.h"
#include "support/recording_logger.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace orvane::test {

// The account against its real peers' stand-ins: a fake backend, a fake Google authorization server, a
// browser that follows its redirect, and the real keyring under a service name of the test's own.
class AuthFixture : public ::testing::Test
{
protected:
    AuthFixture()
    {
        backendHttp.start();
        googleHttp.start();
        qputenv("ORVANE_GOOGLE_CLIENT_ID", fakes::FakeGoogleAuthServer::kClientId);
        qputenv("ORVANE_GOOGLE_CLIENT_SECRET", fakes::FakeGoogleAuthServer::kClientSecret);
        qputenv("ORVANE_GOOGLE_AUTH_URL", google.authorizationUrl().toUtf8());
        qputenv("ORVANE_GOOGLE_TOKEN_URL", google.tokenUrl().toUtf8());
    }
    ~AuthFixture() override
    {
        for (const char *key : {"orvane_access_token", "orvane_user", "orvane_token_expires_at"})
            keyringClear(QString::fromLatin1(key));
    }

    void keyringClear(const QString &key) const
    {
        SecureStore store(service, std::make_shared<RecordingLogger>());
        awaitTask(store.remove(key));
    }

    // A fresh start of the app: a new container over the same keyring items and data folder.
    std::vector<ProviderOverride> overrides()
    {
        return {
            appDataDirProvider.overrideWithValue(std::make_shared<QString>(dataDir.path())),
            workerUrlProvider.overrideWithValue(std::make_shared<QString>(backendHttp.origin())),
            errorReporterProvider.overrideWithValue(reporter),
            secureStoreProvider.overrideWith([this](ProviderRef &ref) {
                return std::make_shared<SecureStore>(service, ref.watch(loggerProvider));
            }),
            urlOpenerProvider.overrideWithValue(std::make_shared<UrlOpener>(browser.opener())),
        };
    }

    std::optional<QString> keyring(const char *key) const
    {
        return keyringLookup(service, QString::fromLatin1(key));
    }

    // Waits until the notifier's state satisfies `condition`.
    static bool waitForState(AuthNotifier &notifier, const std::function<bool(const AuthState &)> &condition)
    {
        return waitUntil([&] { return condition(notifier.state()); });
    }

    QTemporaryDir dataDir;
    QString service = uniqueServiceName();
    fakes::FakeHttpServer backendHttp;
    fakes::FakeAuthBackend backend{backendHttp};
    fakes::FakeHttpServer googleHttp;
    fakes::FakeGoogleAuthServer google{googleHttp};
    fakes::StandInBrowser browser;
    std::shared_ptr<RecordingErrorReporter> reporter = std::make_shared<RecordingErrorReporter>();
};

} // namespace orvane::test
