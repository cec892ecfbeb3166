#pragma once

#include "core/providers/provider_container.h"
#include "features/notes/data/notes_repository.h"
#include "features/notes/state/notes_notifier.h"

namespace orvane {

// The user's documents folder (~/Documents), where notes are exported; empty when the platform cannot say.
extern const Provider<QString> documentsDirProvider;
extern const Provider<NotesRepository> notesRepositoryProvider;
extern const NotifierProvider<NotesNotifier> notesProvider;

} // namespace orvane
