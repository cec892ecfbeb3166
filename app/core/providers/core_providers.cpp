#include "core/providers/core_providers.h"

#include "core/errors/console_error_reporter.h"
#include "core/logging/console_output.h"
#include "core/logging/file_logger.h"
#include "core/network/http_client_provider.h"

#include <QStandardPaths>

namespace orvane {

const Provider<QString> appDataDirProvider{
    "appDataDirProvider", [](ProviderRef &) {
        return std::make_shared<QString>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    }};

const Provider<Clock> clockProvider{
    "clockProvider", [](ProviderRef &) -> std::shared_ptr<Clock> { return std::make_shared<SystemClock>(); }};

const Provider<AppConfig> appConfigProvider{
    "appConfigProvider",
    [](ProviderRef &) { return std::make_shared<AppConfig>(AppConfig::fromEnvironment()); }};

const Provider<QString> workerUrlProvider{
    "workerUrlProvider",
    [](ProviderRef &ref) { return std::make_shared<QString>(ref.watch(appConfigProvider)->backendUrl); }};

const Provider<AppLogger> loggerProvider{
    "loggerProvider", [](ProviderRef &ref) -> std::shared_ptr<AppLogger> {
        auto logger = std::make_shared<FileLogger>(*ref.watch(appDataDirProvider), ref.watch(clockProvider));
        ref.onDispose([logger] { logger->dispose(); });
        return logger;
    }};

// Reports stay on the console until the queued reporter, which uploads to the backend, exists.
const Provider<ErrorReporter> errorReporterProvider{
    "errorReporterProvider", [](ProviderRef &ref) -> std::shared_ptr<ErrorReporter> {
        ref.watch(workerUrlProvider);
        ref.watch(loggerProvider);
        return std::make_shared<ConsoleErrorReporter>(writeConsoleLine);
    }};

const Provider<PreferenceStore> preferenceStoreProvider{
    "preferenceStoreProvider", [](ProviderRef &ref) {
        const QString dir = *ref.watch(appDataDirProvider);
        return std::make_shared<PreferenceStore>(dir.isEmpty() ? QString()
                                                               : dir + QStringLiteral("/preferences.sqlite"),
                                                 ref.watch(loggerProvider), ref.watch(clockProvider));
    }};

const Provider<QString> deepgramApiKeyProvider{
    "deepgramApiKeyProvider",
    [](ProviderRef &ref) { return std::make_shared<QString>(ref.watch(appConfigProvider)->deepgramApiKey); }};

const Provider<QString> llmApiKeyProvider{
    "llmApiKeyProvider",
    [](ProviderRef &ref) { return std::make_shared<QString>(ref.watch(appConfigProvider)->llmApiKey); }};

const Provider<HttpClient> httpClientProvider{"httpClientProvider",
                                              [](ProviderRef &) { return std::make_shared<HttpClient>(); }};


} // namespace orvane
