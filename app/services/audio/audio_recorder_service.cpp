#include "services/audio/audio_recorder_service.h"

#include "core/errors/app_error.h"

#include <QPointer>

namespace orvane {

AudioRecorderService::AudioRecorderService(std::unique_ptr<AudioRecorderComponent> recorder,
                                           std::shared_ptr<AppLogger> logger)
    : recorder_(std::move(recorder))
    , logger_(std::move(logger))
{
}

QCoro::Task<bool> AudioRecorderService::hasPermission()
{
    co_return co_await recorder_->hasPermission();
}

QCoro::Task<bool> AudioRecorderService::isRecording()
{
    co_return co_await recorder_->isRecording();
}

QCoro::Task<> AudioRecorderService::startRecording(std::optional<QString> deviceId)
{
    if (recording_) {
        if (logger_)
            logger_->warning(QStringLiteral("AudioRecorder: startRecording called while already recording"));
        co_return;
    }
    QPointer<AudioRecorderService> self(this);
    const quint64 stopsBefore = stops_;
    chunkCount_ = 0;

    std::optional<MicDevice> device;
    if (deviceId)
        device = co_await chooseDevice(*deviceId);
    if (!self)
        co_return;

    info(QStringLiteral("AudioRecorder: starting stream (pcm16bits, 16kHz, mono, device=%1)")
             .arg(device ? device->label : QStringLiteral("system default")));
    const RecordConfig config{.device = device};
    std::shared_ptr<AudioChunkStream> stream = co_await recorder_->startStream(config);
    if (!self)
        co_return;
    if (disposed_ || stops_ != stopsBefore) {
        // A stop (or disposal) arrived while the device was opening: it found nothing to stop, so the
        // stream that has just started is ended here instead of running unheard.
        info(QStringLiteral("AudioRecorder: stopped while starting; closing the stream"));
        co_await recorder_->stop();
        co_return;
    }
    info(QStringLiteral("AudioRecorder: stream started, listening for chunks"));

    recording_ = std::move(stream);
    subscription_ = {
        connect(recording_.get(), &AudioChunkStream::chunk, this, &AudioRecorderService::onChunk),
        connect(recording_.get(), &AudioChunkStream::error, this, &AudioRecorderService::onError),
    };
}

QCoro::Task<std::optional<MicDevice>> AudioRecorderService::chooseDevice(QString deviceId)
{
    try {
        const QList<MicDevice> devices = co_await recorder_->inputDevices();
        for (const MicDevice &device : devices)
            if (device.id == deviceId)
                co_return device;
        if (logger_)
            logger_->warning(QStringLiteral("AudioRecorder: device \"%1\" not found in %2 available devices, "
                                            "using system default")
                                 .arg(deviceId)
                                 .arg(devices.size()));
    } catch (...) {
        if (logger_)
            logger_->warning(QStringLiteral("AudioRecorder: failed to list input devices: ")
                             + describeException(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<> AudioRecorderService::stopRecording()
{
    info(QStringLiteral("AudioRecorder: stopping (%1 chunks emitted)").arg(chunkCount_));
    ++stops_;
    cancelSubscription();
    co_await recorder_->stop();
}

QCoro::Task<> AudioRecorderService::dispose()
{
    QPointer<AudioRecorderService> self(this);
    disposed_ = true;
    co_await stopRecording();
    if (!self)
        co_return;
    chunks_.close();
    co_await recorder_->dispose();
}

void AudioRecorderService::cancelSubscription()
{
    for (const auto &connection : std::as_const(subscription_))
        disconnect(connection);
    subscription_.clear();
    recording_.reset();
}

void AudioRecorderService::onChunk(const QByteArray &chunk)
{
    if (disposed_)
        return;
    ++chunkCount_;
    if (chunkCount_ == 1)
        info(QStringLiteral("AudioRecorder: first chunk received (%1 bytes)").arg(chunk.size()));
    else if (chunkCount_ % kChunkLogInterval == 0 && logger_)
        logger_->debug(QStringLiteral("AudioRecorder: %1 chunks emitted").arg(chunkCount_));
    chunks_.add(chunk);
}

void AudioRecorderService::onError(const QString &error)
{
    if (logger_)
        logger_->error(QStringLiteral("AudioRecorder: stream error"), error);
    if (!disposed_)
        chunks_.addError(error);
}

void AudioRecorderService::info(const QString &message) const
{
    if (logger_)
        logger_->info(message);
}

} // namespace orvane
