#pragma once

#include "services/stt/stt_service.h"

#include <QList>

#include <stdexcept>

namespace orvane::fakes {

// A recognition client that runs in the process: the test says what was recognised, when the stream
// fails, and what arrives while the stream is being closed; every call is recorded. As the offline
// engine it "recognises" the replayed audio as its `lateResults`.
class ScriptedSttService final : public SttService
{
public:
    struct Start
    {
        std::optional<QStringList> vocabulary;
        QString language;
    };

    std::shared_ptr<SttResultStream> startStreaming(std::optional<QStringList> vocabulary,
                                                    QString language) override
    {
        starts.append({std::move(vocabulary), std::move(language)});
        stream = std::make_shared<SttResultStream>();
        if (failOnStart) {
            // Fails and closes before the caller can listen, like a connection refused at once.
            stream->addError(failOnStart->message, failOnStart->kind);
            stream->close();
        }
        return stream;
    }
    void addAudioData(const QByteArray &chunk) override { audio += chunk; }
    QCoro::Task<> stopStreaming() override
    {
        ++stops;
        if (stopError)
            throw std::runtime_error(stopError->toStdString());
        if (stream) {
            // What the service still sends after the end of the audio.
            for (const SttResult &result : std::as_const(lateResults))
                stream->add(result);
            lateResults.clear();
            if (closeOnStop)
                stream->close();
        }
        co_return;
    }
    QCoro::Task<> warmUp(std::optional<QStringList> vocabulary, QString language) override
    {
        warmUps.append({std::move(vocabulary), std::move(language)});
        co_return;
    }
    QCoro::Task<> dispose() override
    {
        disposed = true;
        co_return;
    }

    bool deliversWordsWhileRecording() const override { return wordsWhileRecording; }

    void say(const QString &transcript, bool isFinal = true) { stream->add({transcript, isFinal}); }
    void fail(const QString &error, SttFailureKind kind = SttFailureKind::failed)
    {
        stream->addError(error, kind);
    }

    std::shared_ptr<SttResultStream> stream;
    QList<Start> starts;
    QList<Start> warmUps;
    QByteArray audio;
    int stops = 0;
    bool disposed = false;
    // False: an engine that recognises the whole recording at the stop.
    bool wordsWhileRecording = true;
    // Results delivered while stopStreaming closes the stream.
    QList<SttResult> lateResults;
    bool closeOnStop = true;
    std::optional<QString> stopError;
    // Each stream fails with this as soon as it is handed out.
    std::optional<SttFailure> failOnStart;
};

} // namespace orvane::fakes
