#include "services/stt/local/local_stt_worker.h"

#include "services/stt/local/capitalize_start.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <stdexcept>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace orvane {

namespace {

// A fresh guess is worth computing about five times a second: often enough for words to appear while
// they are spoken, rarely enough not to spend the decoder's time on backtracking.
constexpr qint64 kSamplesPerInterim = 16000 / 5;

} // namespace

LocalSttWorker::LocalSttWorker(QString modelDir, std::shared_ptr<const std::atomic<quint64>> activeDictation)
    : modelDir_(std::move(modelDir))
    , activeDictation_(std::move(activeDictation))
{
}

LocalSttWorker::~LocalSttWorker() = default;

bool LocalSttWorker::ensureDecoder(quint64 dictation)
{
    if (decoder_)
        return true;
    try {
        QElapsedTimer timer;
        timer.start();
        decoder_ = std::make_unique<PocketSphinxDecoder>(PocketSphinxDecoder::ModelFiles::in(modelDir_));
        channelLearned_ = !learnedChannel_.empty();
        if (channelLearned_)
            decoder_->setCepstralMean(learnedChannel_);
        else
            decoder_->measureCepstralMeanAfresh();
        // Words taught to an earlier decoder are taught again to this one.
        vocabulary_ = LocalVocabulary();
        emit decoderLoaded(timer.elapsed());
        return true;
    } catch (const std::exception &error) {
        fail(dictation, error);
        return false;
    }
}

void LocalSttWorker::release()
{
    if (!decoder_ || activeDictation_->load() != 0)
        return;
    if (channelLearned_)
        learnedChannel_ = decoder_->cepstralMean();
    decoder_.reset();
    vocabulary_ = LocalVocabulary();
#ifdef __GLIBC__
    // The model's tens of megabytes come back to the system now, not whenever the allocator decides.
    malloc_trim(0);
#endif
    emit released();
}

void LocalSttWorker::prepare(const QStringList &vocabulary)
{
    const bool ready = ensureDecoder(0);
    // Words are taught only between utterances; an open one belongs to a dictation that teaches its own.
    if (ready && !decoder_->inUtterance()) {
        for (const QString &term : vocabulary_.install(vocabulary, *decoder_))
            emit vocabularySkipped(term);
    }
    emit prepared(ready);
}

void LocalSttWorker::begin(quint64 dictation, const QStringList &vocabulary)
{
    if (dictation != activeDictation_->load())
        return;
    dictation_ = 0;
    if (!ensureDecoder(dictation))
        return;
    try {
        // A dictation abandoned without a stop leaves its utterance open; its words are not wanted.
        if (decoder_->inUtterance())
            decoder_->endUtterance();
        for (const QString &term : vocabulary_.install(vocabulary, *decoder_))
            emit vocabularySkipped(term);
        startUtterance();
    } catch (const std::exception &error) {
        fail(dictation, error);
        return;
    }
    dictation_ = dictation;
    speechHeard_ = false;
    lastInterim_.clear();
    samplesSinceInterim_ = 0;
    carry_.clear();
}

void LocalSttWorker::feed(quint64 dictation, const QByteArray &chunk)
{
    if (dictation != dictation_ || dictation != activeDictation_->load())
        return;
    // Chunks of any size arrive; a sample split between two chunks is joined here.
    const QByteArray bytes = carry_ + chunk;
    const qsizetype count = bytes.size() / 2;
    carry_ = bytes.mid(count * 2);
    samples_.resize(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        samples_[static_cast<std::size_t>(i)] = qFromLittleEndian<std::int16_t>(bytes.constData() + 2 * i);
    try {
        decode(samples_);
    } catch (const std::exception &error) {
        fail(dictation, error);
    }
}

void LocalSttWorker::decode(std::span<const std::int16_t> samples)
{
    decoder_->process(samples);
    if (!channelLearned_)
        utteranceAudio_.insert(utteranceAudio_.end(), samples.begin(), samples.end());
    const bool inSpeech = decoder_->inSpeech();
    if (inSpeech) {
        speechHeard_ = true;
        samplesSinceInterim_ += static_cast<qint64>(samples.size());
        if (samplesSinceInterim_ >= kSamplesPerInterim)
            offerInterim();
        return;
    }
    if (!speechHeard_)
        return;
    // The speaker paused: what was said so far will not change any more.
    deliverFinal();
    startUtterance();
}

void LocalSttWorker::startUtterance()
{
    decoder_->startUtterance();
    utteranceAudio_.clear();
}

void LocalSttWorker::offerInterim()
{
    samplesSinceInterim_ = 0;
    const QString text = shape(decoder_->hypothesis());
    if (text.isEmpty() || text == lastInterim_)
        return;
    lastInterim_ = text;
    emit interim(dictation_, text);
}

void LocalSttWorker::deliverFinal()
{
    decoder_->endUtterance();
    if (!channelLearned_ && speechHeard_)
        decodeAgainWithLearnedChannel();
    const QString text = shape(decoder_->hypothesis());
    speechHeard_ = false;
    lastInterim_.clear();
    samplesSinceInterim_ = 0;
    if (!text.isEmpty())
        emit finalText(dictation_, text);
}

// A new decoder hears its first utterance through the model's guess of the channel (the microphone and
// the room), and that guess is poor: on recorded human speech the word errors were two thirds higher
// than with the channel known (bench/local_stt_bench.cpp). The end of the utterance has measured the
// channel, so its audio is decoded again with it; it is done once per loaded model, and the channel is
// kept for the next model after a release.
void LocalSttWorker::decodeAgainWithLearnedChannel()
{
    channelLearned_ = true;
    decoder_->adoptMeasuredCepstralMean();
    learnedChannel_ = decoder_->cepstralMean();
    decoder_->startUtterance();
    decoder_->process(utteranceAudio_);
    decoder_->endUtterance();
    utteranceAudio_ = {};
}

void LocalSttWorker::finish(quint64 dictation)
{
    if (dictation == dictation_ && decoder_ && decoder_->inUtterance()) {
        try {
            deliverFinal();
        } catch (const std::exception &error) {
            fail(dictation, error);
        }
    }
    if (dictation == dictation_)
        dictation_ = 0;
    emit finished(dictation);
}

void LocalSttWorker::fail(quint64 dictation, const std::exception &error)
{
    // A decoder that failed mid-way is not trusted again; the next dictation loads a fresh one.
    if (dictation_ == dictation)
        dictation_ = 0;
    decoder_.reset();
    emit failed(dictation, QString::fromUtf8(error.what()));
}

QString LocalSttWorker::shape(const QString &text) const
{
    return capitalizeStart(vocabulary_.respell(text));
}

} // namespace orvane
