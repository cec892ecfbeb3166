#pragma once

#include "core/storage/list_repository.h"
#include "features/presets/data/preset.h"

namespace orvane {

// The presets, under their registered key in the preference store.
using PresetsRepository = ListRepository<Preset>;
template<>
const StoredListSpec<Preset> ListRepository<Preset>::spec;
// When nothing is stored, or the stored text cannot be read (it is kept aside first), the built-in
// presets are saved and returned.
template<>
QList<Preset> ListRepository<Preset>::load() const;

} // namespace orvane
