/*
 * Connects the dictionary's repository, notifier and plain term list, each built from the one
 * before, so consumers of the vocabulary need not know the notifier.
 */
#include "features/dictionary/state/dictionary_providers.h"

#include "core/providers/core_providers.h"
#include "core/providers/make_store_repository.h"

namespace orvane {

const Provider<DictionaryRepository> dictionaryRepositoryProvider{"dictionaryRepositoryProvider",
                                                                  makeStoreRepository<DictionaryRepository>};

const NotifierProvider<DictionaryNotifier> dictionaryProvider{"dictionaryProvider", [](ProviderRef &ref) {
                                                                  return std::make_shared<DictionaryNotifier>(
                                                                      ref.watch(dictionaryRepositoryProvider),
                                                                      ref.watch(loggerProvider));
                                                              }};

// Watching a notifier provider yields its state here, not the notifier, so the terms can be taken
// directly. They are copied into a list of their own, separate from later edits.
const Provider<QStringList> customVocabularyProvider{
    "customVocabularyProvider",
    [](ProviderRef &ref) { return std::make_shared<QStringList>(ref.watch(dictionaryProvider).terms); }};

} // namespace orvane
