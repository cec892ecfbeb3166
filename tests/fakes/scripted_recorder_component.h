#pragma once

#include "services/audio/audio_recorder_component.h"
#include "services/stt/completion_signal.h"

#include <functional>
#include <stdexcept>

namespace orvane::fakes {

// A microphone the test drives: permission, a start that fails or waits for the test's go, and chunks
// pushed by hand.
class ScriptedRecorderComponent final : public AudioRecorderComponent
{
public:
    QCoro::Task<bool> hasPermission() override { co_return permitted; }
    QCoro::Task<bool> isRecording() override { co_return stream != nullptr; }
    QCoro::Task<QList<MicDevice>> inputDevices() override { co_return QList<MicDevice>{}; }
    QCoro::Task<std::shared_ptr<AudioChunkStream>> startStream(const RecordConfig &) override
    {
        ++starts;
        if (startGate)
            co_await CompletionSignal::wait(startGate, std::chrono::seconds(30));
        if (startError)
            throw std::runtime_error(startError->toStdString());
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
    std::optional<QString> startError;
    // Runs when a start has opened the stream, just before it is handed out.
    std::function<void()> onStarted;
    // When set, a start waits until it completes.
    std::shared_ptr<CompletionSignal> startGate;
    std::shared_ptr<AudioChunkStream> stream;
    int starts = 0;
    int stops = 0;
    bool disposed = false;
};

} // namespace orvane::fakes
