/*
 * Captures microphone audio through QAudioSource and passes it on in chunks. startStream() ends a
 * running capture, picks the device, checks the format and starts the source. From then on signals
 * drive the work: readyRead leads to readAvailable(), which feeds the shared stream, and a stop
 * with an error leads to onStateChanged(), which reports it on that stream. stop(), dispose(), the
 * destructor and a failed or repeated start all go through stopCapture(), so the source, its input
 * device and the stream are let go together. Start failures are thrown as AppError.
 */
#include "services/audio/qt_audio_recorder_component.h"

#include "core/errors/app_error.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace orvane {

namespace {

const QString kUserMessage = QStringLiteral("The microphone could not be opened.");

QString describeAudioError(QAudio::Error error)
{
    switch (error) {
    case QAudio::NoError: return QStringLiteral("no error");
    case QAudio::OpenError: return QStringLiteral("the device could not be opened");
    case QAudio::IOError: return QStringLiteral("reading from the device failed");
    case QAudio::UnderrunError: return QStringLiteral("the device delivered no data in time");
    case QAudio::FatalError: return QStringLiteral("the sound system failed");
    }
    return QStringLiteral("unknown audio error %1").arg(int(error));
}

QString nameOf(const QAudioDevice &device)
{
    return QLatin1Char('"') + device.description() + QStringLiteral("\" (") + QString::fromUtf8(device.id())
        + QLatin1Char(')');
}

// The device to open: the one with the configured identifier, else the system default.
QAudioDevice resolveDevice(const RecordConfig &config)
{
    // Only an absent selection falls back to the default. A configured device that is gone throws,
    // so a recording does not move to another microphone unnoticed.
    if (!config.device) {
        const QAudioDevice fallback = QMediaDevices::defaultAudioInput();
        if (fallback.isNull())
            throw AppError(QStringLiteral("no audio input device is available"), kUserMessage);
        return fallback;
    }
    const QByteArray wanted = config.device->id.toUtf8();
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        if (device.id() == wanted)
            return device;
    throw AppError(QStringLiteral("input device \"%1\" (%2) is no longer available")
                       .arg(config.device->label, config.device->id),
                   kUserMessage);
}

} // namespace

QtAudioRecorderComponent::QtAudioRecorderComponent(std::chrono::milliseconds period)
    : period_(period)
{
}

QtAudioRecorderComponent::~QtAudioRecorderComponent()
{
    // libpulse may abort at exit when a stream is still open: stop it while the application exists.
    stopCapture();
}

QCoro::Task<bool> QtAudioRecorderComponent::hasPermission()
{
    co_return true;
}

QCoro::Task<bool> QtAudioRecorderComponent::isRecording()
{
    // A source that stopped by itself still exists until stopCapture() runs, so its state counts
    // as well as the pointer.
    co_return source_ && source_->state() != QAudio::StoppedState;
}

QCoro::Task<QList<MicDevice>> QtAudioRecorderComponent::inputDevices()
{
    // The system's default input leads the list: the settings window selects the first device, and the
    // sound server's own order often starts with a monitor of an output, which records no voice. The
    // default is found by id, since QAudioDevice::isDefault() is false for it on PulseAudio.
    const QByteArray defaultId = QMediaDevices::defaultAudioInput().id();
    QList<MicDevice> devices;
    for (const QAudioDevice &device : QMediaDevices::audioInputs()) {
        const MicDevice mic{QString::fromUtf8(device.id()), device.description()};
        if (device.id() == defaultId)
            devices.prepend(mic);
        else
            devices.append(mic);
    }
    co_return devices;
}

QCoro::Task<std::shared_ptr<AudioChunkStream>>
QtAudioRecorderComponent::startStream(const RecordConfig &config)
{
    if (disposed_)
        throw AppError(QStringLiteral("the recorder was disposed"), kUserMessage);
    // A new start replaces the running capture. This happens before the checks below, so the old
    // recording has ended even when one of them throws.
    stopCapture();

    const QAudioDevice device = resolveDevice(config);
    QAudioFormat format;
    format.setSampleRate(config.sampleRate);
    format.setChannelCount(config.channelCount);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        throw AppError(QStringLiteral("input device %1 does not support %2 Hz, %3 channel(s), 16-bit")
                           .arg(nameOf(device))
                           .arg(config.sampleRate)
                           .arg(config.channelCount),
                       kUserMessage);

    source_ = std::make_unique<QAudioSource>(device, format);
    // The size is in bytes and must be set before start() to take effect: 40 ms at 16 kHz, mono,
    // 16-bit is 640 frames, so 1280 bytes.
    source_->setBufferSize(
        format.bytesForDuration(std::chrono::duration_cast<std::chrono::microseconds>(period_).count()));
    deviceName_ = nameOf(device);
    stream_ = std::make_shared<AudioChunkStream>();
    // Connected before start(), so a stop reported during the start is not missed; deviceName_ and
    // stream_ are set first because the slot uses both.
    connect(source_.get(), &QAudioSource::stateChanged, this, &QtAudioRecorderComponent::onStateChanged);
    input_ = source_->start();
    if (!input_ || source_->error() != QAudio::NoError) {
        // Read before stopCapture(), which destroys the source that holds the error.
        const QString problem = describeAudioError(source_->error());
        stopCapture();
        throw AppError(QStringLiteral("input device %1 could not be started: %2").arg(deviceName_, problem),
                       kUserMessage);
    }
    connect(input_, &QIODevice::readyRead, this, &QtAudioRecorderComponent::readAvailable);
    // A copy: QCoro 0.8 moves from whatever `co_return` names, and the component keeps feeding this one.
    std::shared_ptr<AudioChunkStream> handedOut = stream_;
    co_return handedOut;
}

QCoro::Task<> QtAudioRecorderComponent::stop()
{
    stopCapture();
    co_return;
}

QCoro::Task<> QtAudioRecorderComponent::dispose()
{
    disposed_ = true;
    stopCapture();
    co_return;
}

void QtAudioRecorderComponent::stopCapture()
{
    if (source_) {
        // Disconnected first, so that stop() cannot call back into this object during the
        // teardown.
        source_->disconnect(this);
        if (input_)
            input_->disconnect(this);
        source_->stop();
        source_.reset();
        // The input device belongs to the source, so this pointer would dangle once the source is
        // gone.
        input_ = nullptr;
    }
    if (stream_) {
        stream_->close();
        stream_.reset();
    }
}

void QtAudioRecorderComponent::readAvailable()
{
    if (!input_ || !stream_)
        return;
    const QByteArray data = input_->readAll();
    if (!data.isEmpty())
        stream_->add(data);
}

void QtAudioRecorderComponent::onStateChanged(QAudio::State state)
{
    // Only a stop with an error is reported; other states and an ordinary stop are passed over.
    // The source and the stream stay in place until stopCapture() runs.
    if (state != QAudio::StoppedState || !source_ || source_->error() == QAudio::NoError || !stream_)
        return;
    stream_->addError(
        QStringLiteral("input device %1 stopped: %2").arg(deviceName_, describeAudioError(source_->error())));
}

} // namespace orvane
