/*
 * Defines how the history repository and its notifier are created. The notifier is built from the
 * watched repository, logger and clock, and its constructor has loaded the history by the time it
 * is returned.
 */
#include "features/history/state/history_providers.h"

#include "core/providers/core_providers.h"
#include "core/providers/make_store_repository.h"

namespace orvane {

const Provider<HistoryRepository> historyRepositoryProvider{"historyRepositoryProvider",
                                                            makeStoreRepository<HistoryRepository>};

const NotifierProvider<HistoryNotifier> historyProvider{
    "historyProvider", [](ProviderRef &ref) {
        return std::make_shared<HistoryNotifier>(ref.watch(historyRepositoryProvider),
                                                 ref.watch(loggerProvider), ref.watch(clockProvider));
    }};

} // namespace orvane
