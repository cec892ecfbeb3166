#pragma once

#include "core/config/app_config.h"
#include "core/errors/error_reporter.h"
#include "core/logging/app_logger.h"
#include "core/providers/provider_container.h"
#include "core/storage/preference_store.h"
#include "core/utils/clock.h"

#include <QCoroTask>

#include <functional>
#include <optional>

namespace orvane {

// The per-user application data folder (~/.local/share/Orvane); empty when the platform cannot say.
extern const Provider<QString> appDataDirProvider;
extern const Provider<Clock> clockProvider;
extern const Provider<AppConfig> appConfigProvider;
// The backend origin; empty means no backend.
extern const Provider<QString> workerUrlProvider;
// The one FileLogger; it starts opening its log file on the event loop after creation.
extern const Provider<AppLogger> loggerProvider;
extern const Provider<ErrorReporter> errorReporterProvider;
extern const Provider<PreferenceStore> preferenceStoreProvider;

// Keys for calling the recognition service and the language-model gateway directly; empty means none.
extern const Provider<QString> deepgramApiKeyProvider;
extern const Provider<QString> llmApiKeyProvider;

// Yields the signed-in account's access token, fetched anew at each call, or nothing.
using AccessTokenGetter = std::function<QCoro::Task<std::optional<QString>>()>;
extern const Provider<AccessTokenGetter> accessTokenGetterProvider;

} // namespace orvane
