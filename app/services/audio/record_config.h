#pragma once

#include "services/audio/mic_device.h"

#include <optional>

namespace orvane {

// What the recorder component is asked for at every start: signed 16-bit little-endian PCM at this rate
// and channel count, which is exactly what the recognition service is told to expect.
// Automatic gain and noise suppression are left to the sound server (PulseAudio or PipeWire), which
// owns the capture chain on Linux; echo cancellation stays off.
struct RecordConfig
{
    int sampleRate = 16000;
    int channelCount = 1;
    // Absent: the system's default input.
    std::optional<MicDevice> device{};
};

} // namespace orvane
