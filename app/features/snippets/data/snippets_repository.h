#pragma once

#include "core/models/snippet.h"
#include "core/storage/list_repository.h"

namespace orvane {

// The user's snippets, under their registered key in the preference store.
using SnippetsRepository = ListRepository<Snippet>;
template<>
const StoredListSpec<Snippet> ListRepository<Snippet>::spec;

} // namespace orvane
