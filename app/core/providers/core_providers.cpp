/*
 * Wires up the app's basic services as lazily run factories. The data folder, clock, configuration
 * and HTTP client depend on no other provider; the logger, error reporter and preference store are
 * built from them through ref.watch. Watching also fixes the teardown order: a watched service is
 * created first and therefore disposed after the service that uses it.
 */
#include "core/providers/core_providers.h"

#include "core/errors/console_error_reporter.h"
#include "core/errors/queued_error_reporter.h"
#include "core/logging/console_output.h"
#include "core/logging/file_logger.h"
#include "core/network/http_client_provider.h"
#include "core/services/connectivity_service_provider.h"
#include "core/utils/detach.h"
#include "core/utils/qt_one_shot_timer.h"

#include <QStandardPaths>

namespace orvane {

const Provider<QString> appDataDirProvider{
    "appDataDirProvider", [](ProviderRef &) {
        return std::make_shared<QString>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    }};

const Provider<Clock> clockProvider{
    "clockProvider", [](ProviderRef &) -> std::shared_ptr<Clock> { return std::make_shared<SystemClock>(); }};

// The environment is read when the configuration is first needed. This factory watches nothing, so
// later changes to the environment do not trigger a rebuild.
const Provider<AppConfig> appConfigProvider{
    "appConfigProvider",
    [](ProviderRef &) { return std::make_shared<AppConfig>(AppConfig::fromEnvironment()); }};

const Provider<QString> workerUrlProvider{
    "workerUrlProvider",
    [](ProviderRef &ref) { return std::make_shared<QString>(ref.watch(appConfigProvider)->backendUrl); }};

const Provider<AppLogger> loggerProvider{
    "loggerProvider", [](ProviderRef &ref) -> std::shared_ptr<AppLogger> {
        auto logger = std::make_shared<FileLogger>(*ref.watch(appDataDirProvider), ref.watch(clockProvider));
        // The action holds its own reference, so the logger is still alive when its dispose runs.
        ref.onDispose([logger] { logger->dispose(); });
        return logger;
    }};

// Without a backend nothing is uploaded, so reports go to the console and no queue file is made.
const Provider<ErrorReporter> errorReporterProvider{
    "errorReporterProvider", [](ProviderRef &ref) -> std::shared_ptr<ErrorReporter> {
        const QString backendUrl = *ref.watch(workerUrlProvider);
        const auto logger = ref.watch(loggerProvider);
        const auto connectivity = ref.watch(connectivityServiceProvider);
        // The two returns yield different classes, which is why the lambda names the base pointer
        // as its return type.
        if (backendUrl.isEmpty())
            return std::make_shared<ConsoleErrorReporter>(writeConsoleLine);
        const QString dir = *ref.watch(appDataDirProvider);
        const auto config = ref.watch(appConfigProvider);
        auto reporter = std::make_shared<QueuedErrorReporter>(
            QueuedErrorReporter::Collaborators{
                .logger = logger,
                .connectivity = connectivity,
                .clock = ref.watch(clockProvider),
                .timers = &QtOneShotTimer::create,
                .scrubber = ReportScrubber({config->deepgramApiKey, config->llmApiKey}),
            },
            backendUrl, dir.isEmpty() ? QString() : dir + QStringLiteral("/error_queue.db"));
        // A disposal action returns nothing and cannot await the task from dispose, so the task
        // goes to detach along with the logger. Capturing both keeps them alive until the action
        // runs.
        ref.onDispose([reporter, logger] {
            detach(reporter->dispose(), logger, QStringLiteral("close the error queue"));
        });
        return reporter;
    }};

const Provider<PreferenceStore> preferenceStoreProvider{
    "preferenceStoreProvider", [](ProviderRef &ref) {
        // An empty folder must stay an empty path: appending to it would give
        // "/preferences.sqlite" in the filesystem root. With "/data/app" the result is
        // "/data/app/preferences.sqlite".
        const QString dir = *ref.watch(appDataDirProvider);
        return std::make_shared<PreferenceStore>(dir.isEmpty() ? QString()
                                                               : dir + QStringLiteral("/preferences.sqlite"),
                                                 ref.watch(loggerProvider), ref.watch(clockProvider));
    }};

// Overriding this provider changes the key only for its own readers; the error reporter's scrubber
// takes its keys from appConfigProvider.
const Provider<QString> deepgramApiKeyProvider{
    "deepgramApiKeyProvider",
    [](ProviderRef &ref) { return std::make_shared<QString>(ref.watch(appConfigProvider)->deepgramApiKey); }};

const Provider<QString> llmApiKeyProvider{
    "llmApiKeyProvider",
    [](ProviderRef &ref) { return std::make_shared<QString>(ref.watch(appConfigProvider)->llmApiKey); }};

const Provider<HttpClient> httpClientProvider{"httpClientProvider",
                                              [](ProviderRef &) { return std::make_shared<HttpClient>(); }};


} // namespace orvane
