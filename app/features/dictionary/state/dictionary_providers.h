#pragma once

#include "core/providers/provider_container.h"
#include "features/dictionary/data/dictionary_repository.h"
#include "features/dictionary/state/dictionary_notifier.h"

namespace orvane {

extern const Provider<DictionaryRepository> dictionaryRepositoryProvider;
extern const NotifierProvider<DictionaryNotifier> dictionaryProvider;
// The current terms, rebuilt whenever the dictionary state changes; the dictation session reads it when
// each dictation starts (an empty list sends no keywords).
extern const Provider<QStringList> customVocabularyProvider;

} // namespace orvane
