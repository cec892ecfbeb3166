#pragma once

#include "core/errors/app_error.h"
#include "services/audio/audio_recorder_component.h"
#include "services/stt/completion_signal.h"

#include <QCoroTimer>

#include <chrono>
#include <functional>

namespace orvane::fakes {

// A microphone the test drives, answering like the sound server would: permission, a device list (or a
// failure to list), a start that fails, takes a while or waits for the test's go, and chunks pushed by
// hand. It records the configuration of every start.
class ScriptedRecorderComponent final : public AudioRecorderComponent
{
public:
    QCoro::Task<bool> hasPermission() override { co_return permitted; }
    QCoro::Task<bool> isRecording() override { co_return stream != nullptr; }
    QCoro::Task<QList<MicDevice>> inputDevices() override
    {
        if (listError)
            throw AppError(*listError, QString());
        QList<MicDevice> listed = devices;
        co_return listed;
    }
    QCoro::Task<std::shared_ptr<AudioChunkStream>> startStream(const RecordConfig &config) override
    {
        ++starts;
        configs.append(config);
        if (startDelay.count() > 0)
            co_await QCoro::sleepFor(startDelay);
        if (startGate)
            co_await CompletionSignal::wait(startGate, std::chrono::seconds(30));
        if (startError)
            throw AppError(*startError, QString());
        stream = std::make_shared<AudioChunkStream>();
        std::shared_ptr<AudioChunkStream> handedOut = stream;
        if (onStarted)
            onStarted();
        co_return handedOut;
    }
    QCoro::Task<> stop() override
    {
        ++stops;
        if (stream)
            stream->close();
        stream.reset();
        co_return;
    }
    QCoro::Task<> dispose() override
    {
        disposed = true;
        co_return;
    }

    void push(const QByteArray &chunk) { stream->add(chunk); }

    bool permitted = true;
    QList<MicDevice> devices{{QStringLiteral("alsa_input.usb"), QStringLiteral("USB Mic")},
                             {QStringLiteral("pipemic"), QStringLiteral("Pipe")}};
    std::optional<QString> listError;
    std::optional<QString> startError;
    std::chrono::milliseconds startDelay{0};
    // Runs when a start has opened the stream, just before it is handed out.
    std::function<void()> onStarted;
    // When set, a start waits until it completes.
    std::shared_ptr<CompletionSignal> startGate;
    std::shared_ptr<AudioChunkStream> stream;
    QList<RecordConfig> configs;
    int starts = 0;
    int stops = 0;
    bool disposed = false;
};

} // namespace orvane::fakes
