#pragma once

#include "core/providers/provider.h"

#include <vector>

namespace orvane {

// The app's container overrides: the bindings that join its layers (the hotkeys and the tray drive the
// dictation session through SessionControls), followed by `overrides`, which win over them.
std::vector<ProviderOverride> withAppBindings(std::vector<ProviderOverride> overrides = {});

} // namespace orvane
