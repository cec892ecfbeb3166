/*
 * Reads, writes and removes secrets as coroutines, each wrapping one QtKeychain job that run()
 * starts and bounds by the time-out. run() folds the way a job ends into done, notFound or failed,
 * and a failure sets memoryOnly_, which is not cleared again. From then on calls skip the keychain
 * and work on memory_ alone. The object may be destroyed while a coroutine is suspended, so a
 * QPointer is checked before members are used after a wait.
 */
#include "core/storage/secure_store.h"

#include <QCoroSignal>
#include <QPointer>

#include <qt6keychain/keychain.h>

namespace orvane {

SecureStore::SecureStore(QString serviceName, std::shared_ptr<AppLogger> logger,
                         std::chrono::milliseconds timeout)
    : serviceName_(std::move(serviceName))
    , logger_(std::move(logger))
    , timeout_(timeout)
{
}

QCoro::Task<std::optional<QString>> SecureStore::read(QString key)
{
    if (!memoryOnly_) {
        QPointer<SecureStore> self(this);
        auto *job = new QKeychain::ReadPasswordJob(serviceName_);
        job->setKey(key);
        const JobResult result = co_await run(job, QStringLiteral("read"));
        // A null self means the store was destroyed during the wait, and memory_ with it.
        if (!self)
            co_return std::nullopt;
        if (result.outcome == Outcome::done)
            co_return std::optional<QString>(result.text);
        // A working keychain without the item is a final answer; only a failed job goes on to
        // memory_.
        if (result.outcome == Outcome::notFound)
            co_return std::nullopt;
    }
    const auto found = memory_.constFind(key);
    co_return found == memory_.cend() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<> SecureStore::write(QString key, QString value)
{
    if (!memoryOnly_) {
        QPointer<SecureStore> self(this);
        auto *job = new QKeychain::WritePasswordJob(serviceName_);
        job->setKey(key);
        job->setTextData(value);
        const JobResult result = co_await run(job, QStringLiteral("write"));
        // Only a failed job reaches the insert below, so the write that meets the failure still
        // keeps its value for this run.
        if (!self || result.outcome == Outcome::done)
            co_return;
    }
    memory_.insert(key, value);
}

QCoro::Task<> SecureStore::remove(QString key)
{
    memory_.remove(key);
    if (memoryOnly_)
        co_return;
    auto *job = new QKeychain::DeletePasswordJob(serviceName_);
    job->setKey(key);
    co_await run(job, QStringLiteral("remove"));
}

QCoro::Task<SecureStore::JobResult> SecureStore::run(QKeychain::Job *job, QString what)
{
    // Never fall back to a plain settings file, whatever the platform offers.
    job->setInsecureFallback(false);
    // run() reads the error and text after the job has finished, so it takes over the deletion on
    // both the answered and the timed-out path.
    job->setAutoDelete(false);
    QPointer<SecureStore> self(this);
    // Listening starts before the job does, so an early answer cannot be missed.
    auto finished = qCoro(job, &QKeychain::Job::finished, timeout_);
    job->start();
    const std::optional<QKeychain::Job *> answered = co_await std::move(finished);
    if (!answered) {
        // The job may still answer one day (an unlock prompt left open): it goes away then.
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        if (self)
            fallBackToMemory(
                QStringLiteral("no answer to a %1 within %2 ms").arg(what).arg(timeout_.count()));
        co_return JobResult{};
    }
    // Deletion waits for the event loop, so the job can still be read below.
    job->deleteLater();
    if (!self)
        co_return JobResult{};
    switch (job->error()) {
    case QKeychain::NoError: {
        // The cast gives null for write and delete jobs, whose text stays empty.
        auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(job);
        co_return JobResult{Outcome::done, reader ? reader->textData() : QString()};
    }
    case QKeychain::EntryNotFound: co_return JobResult{Outcome::notFound};
    default:
        fallBackToMemory(QStringLiteral("%1 failed: %2").arg(what, job->errorString()));
        co_return JobResult{};
    }
}

void SecureStore::fallBackToMemory(const QString &reason)
{
    // Several calls may be waiting when the store fails; only the first to arrive logs and emits.
    if (memoryOnly_)
        return;
    memoryOnly_ = true;
    logger_->warning(QStringLiteral("SecureStore: the secret store is unavailable; account items are kept "
                                    "in memory for this run only"),
                     reason);
    emit unavailable();
}

} // namespace orvane
