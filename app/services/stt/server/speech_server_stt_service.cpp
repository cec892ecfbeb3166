#include "services/stt/server/speech_server_stt_service.h"

#include "services/audio/wav_file.h"
#include "services/stt/server/speech_server_error.h"

#include <utility>

namespace orvane {

namespace {

// The server is asked for the language's base code ("en" of "en-US"); "multi" and other texts that
// name no one language leave the choice to the server.
QString serverLanguage(const QString &language)
{
    const QString base = language.section(QLatin1Char('-'), 0, 0).toLower();
    if (base.size() != 2 || !base.at(0).isLetter() || !base.at(1).isLetter())
        return {};
    return base;
}

} // namespace

SpeechServerSttService::SpeechServerSttService(Options options)
    : logger_(std::move(options.logger))
    , maxAudioBytes_(options.maxAudioBytes)
    , client_(std::make_shared<SpeechServerClient>(std::move(options.server)))
{
}

std::shared_ptr<SttResultStream> SpeechServerSttService::startStreaming(std::optional<QStringList>,
                                                                        QString language)
{
    auto stream = std::make_shared<SttResultStream>();
    if (disposed_) {
        stream->addError(QStringLiteral("The speech server engine is shut down"));
        stream->close();
        return stream;
    }
    if (stream_) {
        logger_->info(QStringLiteral("STT: ending previous speech server dictation before starting new one"));
        endDictation();
    }
    stream_ = stream;
    audio_.clear();
    overflowed_ = false;
    language_ = serverLanguage(language);
    logger_->info(QStringLiteral("STT: recording for the speech server (sent at stop)"));
    return stream;
}

void SpeechServerSttService::addAudioData(const QByteArray &chunk)
{
    if (!stream_ || overflowed_)
        return;
    if (audio_.size() + chunk.size() > maxAudioBytes_) {
        overflowed_ = true;
        audio_.clear();
        const qsizetype seconds = maxAudioBytes_ / WavFile::kSampleRate / 2;
        stream_->addError(
            QStringLiteral("The recording passed the %1 s a speech server takes in one request").arg(seconds),
            SttFailureKind::tooLong);
        return;
    }
    audio_.append(chunk);
}

QCoro::Task<> SpeechServerSttService::stopStreaming()
{
    if (!stream_)
        co_return;
    const std::shared_ptr<SttResultStream> stream = stream_;
    const QByteArray audio = std::exchange(audio_, QByteArray());
    stream_.reset();
    if (overflowed_ || audio.isEmpty()) {
        stream->close();
        co_return;
    }
    logger_->info(QStringLiteral("STT: sending %1 s of audio to the speech server")
                      .arg(double(audio.size()) / (WavFile::kSampleRate * 2), 0, 'f', 1));
    const std::shared_ptr<SpeechServerClient> client = client_;
    const std::shared_ptr<AppLogger> logger = logger_;
    try {
        const QString text = co_await client->transcribe(WavFile::encode(audio), language_);
        logger->info(QStringLiteral("STT: speech server answered (%1 characters)").arg(text.size()));
        if (!text.trimmed().isEmpty())
            stream->add(SttResult{.transcript = text.trimmed(), .isFinal = true});
    } catch (const SpeechServerError &error) {
        logger->error(QStringLiteral("STT: speech server transcription failed"), error.message());
        stream->addError(error.message());
    }
    stream->close();
}

QCoro::Task<> SpeechServerSttService::warmUp(std::optional<QStringList>, QString)
{
    co_return;
}

QCoro::Task<> SpeechServerSttService::dispose()
{
    disposed_ = true;
    endDictation();
    co_return;
}

void SpeechServerSttService::endDictation()
{
    audio_.clear();
    if (stream_)
        stream_->close();
    stream_.reset();
}

} // namespace orvane
