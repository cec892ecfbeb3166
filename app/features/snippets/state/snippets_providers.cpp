/*
 * Wires the snippets feature together: a repository over the store, the notifier that uses it, and
 * a plain list derived from the notifier's state.
 */
#include "features/snippets/state/snippets_providers.h"

#include "core/providers/core_providers.h"
#include "core/providers/make_store_repository.h"

namespace orvane {

const Provider<SnippetsRepository> snippetsRepositoryProvider{"snippetsRepositoryProvider",
                                                              makeStoreRepository<SnippetsRepository>};

const NotifierProvider<SnippetsNotifier> snippetsProvider{
    "snippetsProvider", [](ProviderRef &ref) {
        // Constructing the notifier loads the stored list, so creating it here includes that read.
        return std::make_shared<SnippetsNotifier>(ref.watch(snippetsRepositoryProvider),
                                                  ref.watch(loggerProvider), ref.watch(clockProvider));
    }};

// Watching a notifier provider yields its state, hence the direct access to snippets.
const Provider<QList<Snippet>> snippetListProvider{
    "snippetListProvider",
    [](ProviderRef &ref) { return std::make_shared<QList<Snippet>>(ref.watch(snippetsProvider).snippets); }};

} // namespace orvane
