#pragma once

#include "core/providers/provider.h"
#include "services/overlay/dictation_overlay_service.h"

namespace orvane {

// The overlay client; creating it installs its handler for the panel's button calls on the paste channel.
extern const Provider<DictationOverlayService> dictationOverlayProvider;

} // namespace orvane
