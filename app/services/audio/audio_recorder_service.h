#pragma once

#include "core/logging/app_logger.h"
#include "services/audio/audio_chunk_stream.h"
#include "services/audio/audio_recorder_component.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace orvane {

// Opens the microphone for a dictation and delivers what it captures as raw PCM chunks (16-bit signed
// little-endian, 16 kHz, mono) on one stream that stays the same across recordings. Logs enough to tell a
// silent microphone from a missing one.
class AudioRecorderService final : public QObject
{
    Q_OBJECT

public:
    // Every 50th chunk of a recording is counted in the log, so a long dictation shows it is still live.
    static constexpr int kChunkLogInterval = 50;

    // `logger` may be null: then nothing is logged.
    AudioRecorderService(std::unique_ptr<AudioRecorderComponent> recorder, std::shared_ptr<AppLogger> logger);

    QCoro::Task<bool> hasPermission();
    QCoro::Task<bool> isRecording();
    // `deviceId` absent: the system default. A failure to start the component propagates.
    QCoro::Task<> startRecording(std::optional<QString> deviceId);
    // The same stream for every recording; a listener that stays connected hears later recordings too.
    AudioChunkStream *audioStream() { return &chunks_; }
    QCoro::Task<> stopRecording();
    QCoro::Task<> dispose();

private:
    QCoro::Task<std::optional<MicDevice>> chooseDevice(QString deviceId);
    void cancelSubscription();
    void onChunk(const QByteArray &chunk);
    void onError(const QString &error);
    void info(const QString &message) const;

    std::unique_ptr<AudioRecorderComponent> recorder_;
    std::shared_ptr<AppLogger> logger_;
    AudioChunkStream chunks_;
    // The component's stream of the current recording and our connections to it.
    std::shared_ptr<AudioChunkStream> recording_;
    QList<QMetaObject::Connection> subscription_;
    bool disposed_ = false;
    int chunkCount_ = 0;
    // Counts stops, so a start that was still opening the device when a stop came knows to close it again.
    quint64 stops_ = 0;
};

} // namespace orvane
