#pragma once

#include "core/providers/provider.h"
#include "services/audio/audio_recorder_service.h"

namespace orvane {

// The one microphone recorder, over the sound server; disposed with the container.
extern const Provider<AudioRecorderService> audioRecorderProvider;

} // namespace orvane
