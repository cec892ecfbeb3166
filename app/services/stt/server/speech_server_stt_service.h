#pragma once

#include "core/logging/app_logger.h"
#include "services/stt/server/speech_server_client.h"
#include "services/stt/stt_service.h"

#include <QObject>

#include <memory>

namespace orvane {

// Recognition by a speech server of the user's own that takes whole recordings: the dictation's audio
// is kept while the user speaks and sent once, as a WAV file, when the dictation stops; the answer is
// the stream's one final. No words arrive while recording, so the panel shows that it is listening.
//
// The recording is bounded by what such servers take in one request (25 MB): past that the stream
// reports the failure at once, instead of the user speaking on into a recording that cannot be sent.
class SpeechServerSttService final
    : public QObject
    , public SttService
{
    Q_OBJECT

public:
    // 24 MiB of 16 kHz 16-bit mono audio (about 13 minutes), leaving room for the WAV header and the
    // form around it under the usual 25 MB limit of such servers.
    static constexpr qsizetype kDefaultMaxAudioBytes = 24 * 1024 * 1024;

    struct Options
    {
        SpeechServerClient::Options server{};
        std::shared_ptr<AppLogger> logger{};
        qsizetype maxAudioBytes = kDefaultMaxAudioBytes;
    };

    explicit SpeechServerSttService(Options options);

    std::shared_ptr<SttResultStream> startStreaming(std::optional<QStringList> vocabulary,
                                                    QString language) override;
    void addAudioData(const QByteArray &chunk) override;
    QCoro::Task<> stopStreaming() override;
    // Nothing to prepare: each dictation is one request.
    QCoro::Task<> warmUp(std::optional<QStringList> vocabulary, QString language) override;
    QCoro::Task<> dispose() override;
    bool deliversWordsWhileRecording() const override { return false; }

private:
    void endDictation();

    const std::shared_ptr<AppLogger> logger_;
    const qsizetype maxAudioBytes_;
    // Shared with a request in flight, which may outlive the service.
    const std::shared_ptr<SpeechServerClient> client_;
    std::shared_ptr<SttResultStream> stream_;
    QByteArray audio_;
    QString language_;
    bool overflowed_ = false;
    bool disposed_ = false;
};

} // namespace orvane
