#include "features/dictionary/data/dictionary_repository.h"

#include "core/settings/settings_registry.h"
#include "core/storage/json_text.h"
#include "features/dictionary/data/dictionary_codec.h"

namespace orvane {

// Any JSON array is copied as it is (elements that are not terms are dealt with when the list loads);
// anything else is dropped, kept aside first. When both keys exist nothing is done.
template<>
const StoredListSpec<QString> ListRepository<QString>::spec
    = StoredListSpec<QString>::of<DictionaryCodec>(settings::dictionary,
                                                   {LegacyKeyMigration::WhenBothExist::leaveBoth,
                                                    &parseJsonArray,
                                                    LegacyKeyMigration::WhenCheckFails::dropLegacy});

} // namespace orvane
