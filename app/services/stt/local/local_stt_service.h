#pragma once

#include "core/logging/app_logger.h"
#include "services/stt/completion_signal.h"
#include "services/stt/stt_service.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>

namespace orvane {

class LocalSttWorker;

// Speech recognition on this machine, with no account and no network: an English pocketsphinx decoder on
// a thread of its own, fed each chunk as it comes. Guesses arrive as interim results while the user
// speaks, a final at each pause and at stop. The UI thread only posts work to the recognizer's thread
// and receives its results queued; it never waits on the decoder.
//
// The model is loaded when a dictation or a warm-up needs it and released after a long idle period, so
// the idle application stays small. Audio given while the model loads waits in the recognizer's queue,
// so the first dictation after a release still gets every word.
class LocalSttService final
    : public QObject
    , public SttService
{
    Q_OBJECT

public:
    // Long enough that dictations in one sitting never wait for the model to load again.
    static constexpr std::chrono::minutes kReleaseAfterIdle{10};

    // The last final may come this share of the dictation's length after the stop (within the
    // Timeouts' `finishAtLeast` and `finish`); past that, the latest guess since the last final stands
    // in for it.
    static constexpr double kFinishPerSecondOfAudio = 0.3;

    struct Timeouts
    {
        // Bounds of the wait for the last final after the stop (see kFinishPerSecondOfAudio): audio is
        // decoded several times faster than it is spoken, so they matter only on a struggling machine.
        std::chrono::milliseconds finishAtLeast{1000};
        std::chrono::milliseconds finish{5000};
        // For the model to load (about a second on a laptop, reading some tens of megabytes).
        std::chrono::milliseconds warmUp{30000};
        // For the recognizer's thread to end at disposal.
        std::chrono::milliseconds dispose{5000};
        // Idle time after which the model is released.
        std::chrono::milliseconds releaseAfterIdle{kReleaseAfterIdle};
    };

    struct Options
    {
        std::shared_ptr<AppLogger> logger{};
        // The folder of the English model (the pocketsphinx-en-us layout).
        QString modelDir{};
        Timeouts timeouts{};
    };

    static QString defaultModelDir();

    explicit LocalSttService(Options options);
    // Joins the recognizer's thread; after dispose() it has already ended.
    ~LocalSttService() override;

    std::shared_ptr<SttResultStream> startStreaming(std::optional<QStringList> vocabulary,
                                                    QString language) override;
    void addAudioData(const QByteArray &chunk) override;
    QCoro::Task<> stopStreaming() override;
    QCoro::Task<> warmUp(std::optional<QStringList> vocabulary, QString language) override;
    QCoro::Task<> dispose() override;

private:
    template<typename Call>
    void post(Call call);
    enum class Wait { done, late, serviceGone };
    // Waits at most `limit` for `signal`, logging `lateWarning` (the limit in ms for its %1) when it did
    // not come.
    QCoro::Task<Wait> waitOrWarn(std::shared_ptr<CompletionSignal> signal, std::chrono::milliseconds limit,
                                 QString lateWarning);
    std::chrono::milliseconds finishLimit() const;
    void warnAboutLanguage(const QString &language);
    void onInterim(quint64 dictation, const QString &text);
    void onFinal(quint64 dictation, const QString &text);
    void onFailed(quint64 dictation, const QString &error);
    void onFinished(quint64 dictation);
    void onPrepared(bool ready);
    // Starts the idle period after which the model is released.
    void startIdlePeriod();
    // The result stream of `dictation` while it is still the open one.
    SttResultStream *openStream(quint64 dictation) const;
    void endDictation();

    const std::shared_ptr<AppLogger> logger_;
    const Timeouts timeouts_;
    const std::shared_ptr<std::atomic<quint64>> activeDictation_ = std::make_shared<std::atomic<quint64>>(0);
    QThread thread_;
    QTimer idleTimer_;
    std::unique_ptr<LocalSttWorker> worker_;
    std::shared_ptr<CompletionSignal> threadEnded_ = std::make_shared<CompletionSignal>();

    quint64 lastDictation_ = 0;
    quint64 dictation_ = 0;
    std::shared_ptr<SttResultStream> stream_;
    // The latest guess since the last final: the final when the decoder's own is late.
    QString liveText_;
    std::shared_ptr<CompletionSignal> finished_;
    std::shared_ptr<CompletionSignal> prepared_;
    bool ready_ = false;
    bool languageWarned_ = false;
    bool disposed_ = false;
    qint64 chunks_ = 0;
    qint64 bytes_ = 0;
};

} // namespace orvane
