/*
 * Replays recorded audio through a streaming recognizer and joins its final results into one text.
 * The order matters: open the stream, connect to it, feed the chunks, await the stop, and only
 * then read what the handlers collected. Callers ask canRecognise first, because recognise uses
 * the engine without testing it for null.
 */
#include "features/transcription/state/offline_recognition.h"

#include "features/transcription/state/dictation_audio.h"

#include <QElapsedTimer>

namespace orvane {

namespace {

// The recognizer is fed as the microphone would feed it: 100 ms of audio per chunk.
constexpr qsizetype kChunkBytes = 3200;

// What the recognizer delivered for one replay.
struct Collected
{
    QString text;
    bool failed = false;
};

} // namespace

OfflineRecognition::OfflineRecognition(std::shared_ptr<SttService> engine, std::shared_ptr<AppLogger> logger)
    : engine_(std::move(engine))
    , logger_(std::move(logger))
{
}

// A null engine answers false for any language. Otherwise the prefix decides: "en", "en-US" and
// "EN" pass, "de" does not.
bool OfflineRecognition::canRecognise(const QString &language) const
{
    return engine_ && language.startsWith(QLatin1String("en"), Qt::CaseInsensitive);
}

QCoro::Task<std::optional<QString>> OfflineRecognition::recognise(QByteArray audio,
                                                                  std::optional<QStringList> vocabulary)
{
    QElapsedTimer timer;
    timer.start();
    const auto collected = std::make_shared<Collected>();
    const std::shared_ptr<SttResultStream> stream
        = engine_->startStreaming(std::move(vocabulary), QStringLiteral("en"));
    const QList<QMetaObject::Connection> connections{
        QObject::connect(stream.get(), &SttResultStream::result, stream.get(),
                         [collected](const SttResult &result) {
                             if (result.isFinal)
                                 collected->text += result.transcript + QLatin1Char(' ');
                         }),
        QObject::connect(stream.get(), &SttResultStream::error, stream.get(),
                         [collected](const QString &) { collected->failed = true; }),
    };
    // The last chunk may be shorter, as mid stops at the end of the array: 8000 bytes go in as
    // 3200, 3200 and 1600.
    for (qsizetype offset = 0; offset < audio.size(); offset += kChunkBytes)
        engine_->addAudioData(audio.mid(offset, kChunkBytes));
    co_await engine_->stopStreaming();
    for (const QMetaObject::Connection &connection : connections)
        QObject::disconnect(connection);

    // A failure may have come before the handlers were connected, so the stream's own record is
    // read as well.
    if (collected->failed || stream->failure()) {
        logger_->warning(QStringLiteral("Notifier: offline recognition failed too"));
        co_return std::nullopt;
    }
    const QString text = collected->text.trimmed();
    // The length follows from the byte count: 80000 bytes at 32000 a second are logged as 2.5 s.
    logger_->info(QStringLiteral("Notifier: recognised %1 s of audio offline in %2 ms (%3 characters)")
                      .arg(double(audio.size()) / DictationAudio::kBytesPerSecond, 0, 'f', 1)
                      .arg(timer.elapsed())
                      .arg(text.size()));
    co_return text;
}

} // namespace orvane
