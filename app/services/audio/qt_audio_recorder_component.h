#pragma once

#include "services/audio/audio_recorder_component.h"

#include <QAudioSource>

#include <chrono>

namespace orvane {

// The recorder component over Qt Multimedia's QAudioSource, which reaches PulseAudio (or PipeWire's
// PulseAudio service). Linux asks no microphone permission: access is always granted, and a missing or
// failing device shows up as a start failure instead.
class QtAudioRecorderComponent final
    : public QObject
    , public AudioRecorderComponent
{
    Q_OBJECT

public:
    // The buffer asked of the sound server: short, so that words reach the recognition service while they
    // are spoken. The source decides the final cadence (the test setup's FIFO microphone delivers about
    // every 125 ms whatever is asked).
    static constexpr std::chrono::milliseconds kDefaultPeriod{40};

    explicit QtAudioRecorderComponent(std::chrono::milliseconds period = kDefaultPeriod);
    ~QtAudioRecorderComponent() override;

    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<bool> isRecording() override;
    QCoro::Task<QList<MicDevice>> inputDevices() override;
    QCoro::Task<std::shared_ptr<AudioChunkStream>> startStream(const RecordConfig &config) override;
    QCoro::Task<> stop() override;
    QCoro::Task<> dispose() override;

private:
    void stopCapture();
    void readAvailable();
    void onStateChanged(QAudio::State state);

    std::chrono::milliseconds period_;
    std::unique_ptr<QAudioSource> source_;
    QIODevice *input_ = nullptr;
    std::shared_ptr<AudioChunkStream> stream_;
    QString deviceName_;
    bool disposed_ = false;
};

} // namespace orvane
