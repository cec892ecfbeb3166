#include "services/stt/local/local_stt_service.h"

#include "services/stt/local/local_stt_worker.h"

#include <QPointer>

#include <algorithm>

namespace orvane {

namespace {

constexpr qint64 kBytesPerSecond = 16000 * 2;

} // namespace

LocalSttService::LocalSttService(Options options)
    : logger_(std::move(options.logger))
    , timeouts_(options.timeouts)
    , worker_(std::make_unique<LocalSttWorker>(
          options.modelDir.isEmpty() ? defaultModelDir() : options.modelDir, activeDictation_))
{
    thread_.setObjectName(QStringLiteral("orvane-local-stt"));
    worker_->moveToThread(&thread_);
    // The worker emits on its own thread; each of these is delivered queued on the UI thread.
    connect(worker_.get(), &LocalSttWorker::interim, this, &LocalSttService::onInterim);
    connect(worker_.get(), &LocalSttWorker::finalText, this, &LocalSttService::onFinal);
    connect(worker_.get(), &LocalSttWorker::failed, this, &LocalSttService::onFailed);
    connect(worker_.get(), &LocalSttWorker::finished, this, &LocalSttService::onFinished);
    connect(worker_.get(), &LocalSttWorker::prepared, this, &LocalSttService::onPrepared);
    connect(worker_.get(), &LocalSttWorker::decoderLoaded, this, [this](qint64 milliseconds) {
        ready_ = true;
        logger_->info(QStringLiteral("STT: offline recognizer loaded (%1 ms)").arg(milliseconds));
    });
    connect(worker_.get(), &LocalSttWorker::vocabularySkipped, this, [this](const QString &term) {
        logger_->warning(QStringLiteral("STT: offline recognizer skipped vocabulary term \"%1\" (no English "
                                        "pronunciation)")
                             .arg(term));
    });
    connect(worker_.get(), &LocalSttWorker::released, this, [this] {
        ready_ = false;
        logger_->info(QStringLiteral("STT: offline recognizer released after %1 s idle")
                          .arg(idleTimer_.intervalAsDuration().count() / 1000.0));
    });
    connect(&thread_, &QThread::finished, threadEnded_.get(), &CompletionSignal::complete);
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(timeouts_.releaseAfterIdle);
    connect(&idleTimer_, &QTimer::timeout, this, [this] {
        if (!dictation_ && !disposed_)
            post([](LocalSttWorker &worker) { worker.release(); });
    });
    thread_.start();
}

LocalSttService::~LocalSttService()
{
    activeDictation_->store(0);
    thread_.quit();
    // Bounded by the one step the thread may be in (a chunk, or the model loading); queued audio of
    // the ended dictation is skipped, not decoded.
    thread_.wait();
    worker_.reset();
}

QString LocalSttService::defaultModelDir()
{
    return QStringLiteral(ORVANE_POCKETSPHINX_MODEL_DIR);
}

template<typename Call>
void LocalSttService::post(Call call)
{
    QMetaObject::invokeMethod(
        worker_.get(), [worker = worker_.get(), call = std::move(call)] { call(*worker); },
        Qt::QueuedConnection);
}

std::shared_ptr<SttResultStream> LocalSttService::startStreaming(std::optional<QStringList> vocabulary,
                                                                 QString language)
{
    auto stream = std::make_shared<SttResultStream>();
    if (disposed_) {
        stream->addError(QStringLiteral("Offline recognition is shut down"));
        stream->close();
        return stream;
    }
    if (stream_) {
        logger_->info(QStringLiteral("STT: ending previous offline session before starting new one"));
        endDictation();
    }
    warnAboutLanguage(language);
    idleTimer_.stop();
    dictation_ = ++lastDictation_;
    activeDictation_->store(dictation_);
    stream_ = stream;
    liveText_.clear();
    finished_ = std::make_shared<CompletionSignal>();
    chunks_ = 0;
    bytes_ = 0;
    logger_->info(QStringLiteral("STT: offline recognition started"));
    post([dictation = dictation_, terms = vocabulary.value_or(QStringList())](LocalSttWorker &worker) {
        worker.begin(dictation, terms);
    });
    return stream;
}

void LocalSttService::addAudioData(const QByteArray &chunk)
{
    if (!dictation_)
        return;
    ++chunks_;
    bytes_ += chunk.size();
    post([dictation = dictation_, chunk](LocalSttWorker &worker) { worker.feed(dictation, chunk); });
}

QCoro::Task<> LocalSttService::stopStreaming()
{
    logger_->info(QStringLiteral("STT: stopStreaming (offline, active=%1, chunks=%2, bytes=%3)")
                      .arg(dictation_ ? QStringLiteral("true") : QStringLiteral("false"))
                      .arg(chunks_)
                      .arg(bytes_));
    if (!dictation_)
        co_return;
    const quint64 dictation = dictation_;
    const std::shared_ptr<CompletionSignal> finished = finished_;
    post([dictation](LocalSttWorker &worker) { worker.finish(dictation); });

    const Wait wait
        = co_await waitOrWarn(finished, finishLimit(),
                              QStringLiteral("STT: offline recognizer did not finish within %1 ms — "
                                             "the live result is the final"));
    if (wait == Wait::serviceGone)
        co_return;
    if (wait == Wait::late) {
        if (SttResultStream *stream = openStream(dictation); stream && !liveText_.isEmpty())
            stream->add(SttResult{.transcript = liveText_, .isFinal = true});
    }
    if (dictation_ == dictation)
        endDictation();
    logger_->info(QStringLiteral("STT: session stopped"));
}

QCoro::Task<> LocalSttService::warmUp(std::optional<QStringList> vocabulary, QString language)
{
    if (disposed_ || ready_ || dictation_)
        co_return;
    warnAboutLanguage(language);
    if (!prepared_) {
        prepared_ = std::make_shared<CompletionSignal>();
        post([terms = vocabulary.value_or(QStringList())](LocalSttWorker &worker) { worker.prepare(terms); });
    }
    co_await waitOrWarn(prepared_, timeouts_.warmUp,
                        QStringLiteral("STT: offline recognizer still loading after %1 ms"));
}

QCoro::Task<> LocalSttService::dispose()
{
    if (disposed_)
        co_return;
    disposed_ = true;
    idleTimer_.stop();
    endDictation();
    thread_.quit();
    co_await waitOrWarn(threadEnded_, timeouts_.dispose,
                        QStringLiteral("STT: offline recognizer still busy %1 ms after shutdown"));
}

QCoro::Task<LocalSttService::Wait> LocalSttService::waitOrWarn(std::shared_ptr<CompletionSignal> signal,
                                                               std::chrono::milliseconds limit,
                                                               QString lateWarning)
{
    QPointer<LocalSttService> self(this);
    const bool inTime = co_await CompletionSignal::wait(std::move(signal), limit);
    if (!self)
        co_return Wait::serviceGone;
    if (inTime)
        co_return Wait::done;
    logger_->warning(lateWarning.arg(limit.count()));
    co_return Wait::late;
}

std::chrono::milliseconds LocalSttService::finishLimit() const
{
    const auto share = std::chrono::milliseconds(static_cast<qint64>(
        kFinishPerSecondOfAudio * 1000.0 * static_cast<double>(bytes_) / kBytesPerSecond));
    return std::clamp(share, std::min(timeouts_.finishAtLeast, timeouts_.finish), timeouts_.finish);
}

void LocalSttService::warnAboutLanguage(const QString &language)
{
    if (languageWarned_ || language.isEmpty()
        || language.startsWith(QLatin1String("en"), Qt::CaseInsensitive))
        return;
    languageWarned_ = true;
    logger_->warning(QStringLiteral("STT: the offline recognizer has only an English model; \"%1\" is "
                                    "transcribed as English")
                         .arg(language));
}

SttResultStream *LocalSttService::openStream(quint64 dictation) const
{
    if (dictation == 0 || dictation != dictation_ || !stream_ || stream_->isClosed())
        return nullptr;
    return stream_.get();
}

void LocalSttService::onInterim(quint64 dictation, const QString &text)
{
    if (SttResultStream *stream = openStream(dictation)) {
        liveText_ = text;
        stream->add(SttResult{.transcript = text, .isFinal = false});
    }
}

void LocalSttService::onFinal(quint64 dictation, const QString &text)
{
    if (SttResultStream *stream = openStream(dictation)) {
        liveText_.clear();
        logger_->info(QStringLiteral("STT: offline final (%1 characters)").arg(text.size()));
        stream->add(SttResult{.transcript = text, .isFinal = true});
    }
}

void LocalSttService::onFailed(quint64 dictation, const QString &error)
{
    ready_ = false;
    logger_->error(QStringLiteral("STT: offline recognition failed"), error);
    if (SttResultStream *stream = openStream(dictation)) {
        stream->addError(QStringLiteral("Offline recognition failed: ") + error);
        endDictation();
    }
}

void LocalSttService::onFinished(quint64 dictation)
{
    if (dictation == dictation_ && finished_)
        finished_->complete();
}

void LocalSttService::onPrepared(bool ready)
{
    ready_ = ready_ && ready;
    if (prepared_)
        prepared_->complete();
    prepared_.reset();
    if (!dictation_)
        startIdlePeriod();
}

void LocalSttService::startIdlePeriod()
{
    if (!disposed_)
        idleTimer_.start();
}

void LocalSttService::endDictation()
{
    activeDictation_->store(0);
    dictation_ = 0;
    startIdlePeriod();
    if (finished_)
        finished_->complete();
    finished_.reset();
    if (stream_)
        stream_->close();
    stream_.reset();
}

} // namespace orvane
