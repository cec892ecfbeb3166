#pragma once

#include "services/stt/local/local_vocabulary.h"
#include "services/stt/local/pocket_sphinx_decoder.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

// The offline recognizer's thread side: owns the decoder, feeds it each dictation's audio in order, and
// reports guesses, finals and failures through signals that the service receives queued on the UI
// thread. Every call names its dictation; audio of a dictation that is no longer the active one (stopped,
// abandoned, disposed) is skipped without decoding, so a backlog never delays the next dictation.
class LocalSttWorker final : public QObject
{
    Q_OBJECT

public:
    // The active dictation is written by the service and read here; 0 means none.
    LocalSttWorker(QString modelDir, std::shared_ptr<const std::atomic<quint64>> activeDictation);
    ~LocalSttWorker() override;

    // Loads the decoder if needed and teaches it `vocabulary`, ahead of the next dictation.
    void prepare(const QStringList &vocabulary);
    void begin(quint64 dictation, const QStringList &vocabulary);
    void feed(quint64 dictation, const QByteArray &chunk);
    // Ends the dictation's utterance, delivers its last final, then reports `finished`.
    void finish(quint64 dictation);
    // Frees the decoder and its model while no dictation is active; the next one loads it again.
    void release();

signals:
    void decoderLoaded(qint64 milliseconds);
    void prepared(bool ready);
    void vocabularySkipped(const QString &term);
    void interim(quint64 dictation, const QString &text);
    void finalText(quint64 dictation, const QString &text);
    // `dictation` 0: the failure was not in a dictation (loading ahead of one).
    void failed(quint64 dictation, const QString &error);
    void finished(quint64 dictation);
    void released();

private:
    bool ensureDecoder(quint64 dictation);
    void decode(std::span<const std::int16_t> samples);
    void offerInterim();
    // Ends the current utterance and delivers its text as a final, when there is any.
    void deliverFinal();
    // Decodes the utterance just ended again, with the channel its end has measured.
    void decodeAgainWithLearnedChannel();
    void startUtterance();
    void fail(quint64 dictation, const std::exception &error);
    QString shape(const QString &text) const;

    const QString modelDir_;
    const std::shared_ptr<const std::atomic<quint64>> activeDictation_;
    std::unique_ptr<PocketSphinxDecoder> decoder_;
    LocalVocabulary vocabulary_;
    quint64 dictation_ = 0;
    bool speechHeard_ = false;
    QString lastInterim_;
    qint64 samplesSinceInterim_ = 0;
    std::vector<std::int16_t> samples_;
    // The channel the last decoder learned, for the next one after a release.
    std::vector<float> learnedChannel_;
    // Until the decoder has learned the channel, the open utterance's audio is kept to be decoded again.
    bool channelLearned_ = false;
    std::vector<std::int16_t> utteranceAudio_;
    QByteArray carry_;
};

} // namespace orvane
