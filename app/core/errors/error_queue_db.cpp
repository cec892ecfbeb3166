#include "core/errors/error_queue_db.h"

namespace orvane {

namespace {

// Awaits the job and then logs what the store noticed on the way (a file set aside), on this thread,
// where the logger lives. Holds its own references: the database object may be gone by the time the
// job's result arrives.
template<typename R>
QCoro::Task<R> runLogged(QCoro::Task<R> job, std::shared_ptr<ErrorQueueStore> store,
                         std::shared_ptr<AppLogger> logger)
{
    const auto logNotices = [&store, &logger] {
        for (const QString &notice : store->takeNotices())
            logger->error(notice);
    };
    try {
        if constexpr (std::is_void_v<R>) {
            co_await std::move(job);
            logNotices();
        } else {
            R result = co_await std::move(job);
            logNotices();
            co_return result;
        }
    } catch (...) {
        logNotices();
        throw;
    }
}

} // namespace

ErrorQueueDb::ErrorQueueDb(QString path, std::shared_ptr<AppLogger> logger,
                           std::shared_ptr<const Clock> clock)
    : store_(std::make_shared<ErrorQueueStore>(std::move(path), std::move(clock)))
    , logger_(std::move(logger))
{
}

ErrorQueueDb::~ErrorQueueDb()
{
    // The connection belongs to the worker thread: it is closed there, after the jobs already given.
    worker_.runAndWait([store = store_] { store->close(); });
}

template<typename R>
QCoro::Task<R> ErrorQueueDb::perform(std::function<R(ErrorQueueStore &)> job)
{
    auto onWorker = worker_.run<R>([store = store_, job = std::move(job)] { return job(*store); });
    return runLogged<R>(std::move(onWorker), store_, logger_);
}

QCoro::Task<> ErrorQueueDb::enqueue(ErrorReport report)
{
    return perform<void>([report = std::move(report)](ErrorQueueStore &store) { store.insert(report); });
}

QCoro::Task<QList<ErrorReport>> ErrorQueueDb::pending()
{
    return perform<QList<ErrorReport>>([](ErrorQueueStore &store) { return store.oldest(); });
}

QCoro::Task<> ErrorQueueDb::remove(QStringList ids)
{
    return perform<void>([ids = std::move(ids)](ErrorQueueStore &store) { store.remove(ids); });
}

QCoro::Task<> ErrorQueueDb::incrementRetry(QStringList ids)
{
    return perform<void>([ids = std::move(ids)](ErrorQueueStore &store) { store.incrementRetry(ids); });
}

QCoro::Task<> ErrorQueueDb::pruneStale()
{
    return perform<void>([](ErrorQueueStore &store) { store.pruneStale(); });
}

QCoro::Task<> ErrorQueueDb::close()
{
    return perform<void>([](ErrorQueueStore &store) { store.close(); });
}

} // namespace orvane
