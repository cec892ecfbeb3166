#pragma once

#include "core/providers/provider_container.h"
#include "features/snippets/data/snippets_repository.h"
#include "features/snippets/state/snippets_notifier.h"

namespace orvane {

extern const Provider<SnippetsRepository> snippetsRepositoryProvider;
extern const NotifierProvider<SnippetsNotifier> snippetsProvider;
// The current snippets, rebuilt whenever the snippets state changes; the dictation session reads it once
// per dictation.
extern const Provider<QList<Snippet>> snippetListProvider;

} // namespace orvane
