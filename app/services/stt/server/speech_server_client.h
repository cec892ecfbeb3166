#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace orvane {

// One call of a speech server of the user's own: `POST <origin>/v1/audio/transcriptions` with a WAV
// file and the model's name as a multipart form, the key as a bearer token when one is given, and
// `{"text": ...}` as the answer. No redirects are followed, so the key never goes to another address.
class SpeechServerClient
{
public:
    struct Timeouts
    {
        // Until the request has gone out: connecting and sending the recording.
        std::chrono::milliseconds connect{std::chrono::seconds(10)};
        // For the answer once the recording is sent: a long dictation takes the server a while.
        std::chrono::milliseconds answer{std::chrono::seconds(60)};
    };

    struct Options
    {
        QString origin{}; // "http://127.0.0.1:8000", no trailing slash
        QString model{};
        QString key{}; // empty: no Authorization header
        Timeouts timeouts{};
    };

    static constexpr auto kPath = "/v1/audio/transcriptions";

    explicit SpeechServerClient(Options options);
    ~SpeechServerClient();
    SpeechServerClient(const SpeechServerClient &) = delete;
    SpeechServerClient &operator=(const SpeechServerClient &) = delete;

    // The text the server recognised in `wav` (possibly empty); `language` ("en") is passed when given.
    // Throws SpeechServerError. The client must outlive the returned task.
    QCoro::Task<QString> transcribe(QByteArray wav, QString language);

private:
    Options options_;
    std::unique_ptr<QNetworkAccessManager> network_;
};

} // namespace orvane
