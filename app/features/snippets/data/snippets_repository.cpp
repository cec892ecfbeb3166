#include "features/snippets/data/snippets_repository.h"

#include "core/settings/settings_registry.h"
#include "features/snippets/data/snippet_codec.h"

namespace orvane {

// A legacy list that does not decode stays where it is; when both keys exist the current list wins.
template<>
const StoredListSpec<Snippet> ListRepository<Snippet>::spec
    = StoredListSpec<Snippet>::of<SnippetCodec>(settings::snippets,
                                                {LegacyKeyMigration::WhenBothExist::removeLegacy,
                                                 &SnippetCodec::decode,
                                                 LegacyKeyMigration::WhenCheckFails::leaveBoth});

} // namespace orvane
