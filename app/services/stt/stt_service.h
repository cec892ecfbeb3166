#pragma once

#include "services/stt/stt_result_stream.h"

#include <QByteArray>
#include <QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvane {

// Speech to text for the dictation session: audio in, a stream of results out. Failures never throw
// towards the caller; they arrive as error events on the result stream.
class SttService
{
public:
    virtual ~SttService() = default;

    // Opens a dictation and returns its result stream at once; the connection is made in the background
    // and audio given before it is ready is kept until then. `vocabulary` steers recognition towards the
    // user's own terms; `language` is a code such as "en".
    virtual std::shared_ptr<SttResultStream> startStreaming(std::optional<QStringList> vocabulary,
                                                            QString language)
        = 0;
    // One chunk of 16-bit little-endian PCM, 16 kHz, mono. Never waits.
    virtual void addAudioData(const QByteArray &chunk) = 0;
    // Ends the dictation: the last final results are delivered, then the stream closes.
    virtual QCoro::Task<> stopStreaming() = 0;
    // Prepares a connection for the next dictation, so its first words are not held up by connecting.
    virtual QCoro::Task<> warmUp(std::optional<QStringList> vocabulary, QString language) = 0;
    virtual QCoro::Task<> dispose() = 0;
    // Whether words arrive while the user speaks; an engine that recognises the whole recording at the
    // stop has nothing to show until then.
    virtual bool deliversWordsWhileRecording() const { return true; }
};

} // namespace orvane
