#pragma once

#include "core/providers/provider_container.h"
#include "features/presets/data/presets_repository.h"
#include "features/presets/state/presets_notifier.h"

namespace orvane {

extern const Provider<PresetsRepository> presetsRepositoryProvider;
// Applying a preset writes its switches into aiTogglesProvider; they are not saved.
extern const NotifierProvider<PresetsNotifier> presetsProvider;

} // namespace orvane
