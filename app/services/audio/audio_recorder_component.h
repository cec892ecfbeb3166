#pragma once

#include "services/audio/audio_chunk_stream.h"
#include "services/audio/mic_device.h"
#include "services/audio/record_config.h"

#include <QCoroTask>
#include <QList>

#include <memory>

namespace orvane {

// The platform's audio recorder: the one place that talks to the sound system. `AudioRecorderService`
// holds one for the life of the application; tests hand in their own.
class AudioRecorderComponent
{
public:
    virtual ~AudioRecorderComponent() = default;

    virtual QCoro::Task<bool> hasPermission() = 0;
    virtual QCoro::Task<bool> isRecording() = 0;
    // The system's default input first. Throws when the sound system cannot be asked.
    virtual QCoro::Task<QList<MicDevice>> inputDevices() = 0;
    // Opens the input and starts capturing; chunks and capture errors arrive on the returned stream until
    // `stop`. Throws an AppError naming the device problem when the input cannot be opened.
    virtual QCoro::Task<std::shared_ptr<AudioChunkStream>> startStream(const RecordConfig &config) = 0;
    virtual QCoro::Task<> stop() = 0;
    // Releases the sound system's resources; nothing is captured afterwards.
    virtual QCoro::Task<> dispose() = 0;
};

} // namespace orvane
