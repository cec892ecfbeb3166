#pragma once

#include "core/errors/error_queue_store.h"
#include "core/logging/app_logger.h"
#include "core/utils/serial_worker.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace orvane {

// The queue of error reports on disk, used from the UI thread without ever waiting on the disk there:
// every operation runs on a worker thread of its own, in the order the operations were called, and
// completes back on the caller's thread. A failure (the file cannot be opened, the disk is full) is
// thrown from the awaited operation as ErrorQueueError; the next operation tries to open the file again.
class ErrorQueueDb
{
public:
    ErrorQueueDb(QString path, std::shared_ptr<AppLogger> logger, std::shared_ptr<const Clock> clock);
    // Finishes the operations already called.
    ~ErrorQueueDb();
    ErrorQueueDb(const ErrorQueueDb &) = delete;
    ErrorQueueDb &operator=(const ErrorQueueDb &) = delete;

    QCoro::Task<> enqueue(ErrorReport report);
    // The oldest reports, at most ErrorQueueStore::kBatchSize of them, oldest first.
    QCoro::Task<QList<ErrorReport>> pending();
    QCoro::Task<> remove(QStringList ids);
    QCoro::Task<> incrementRetry(QStringList ids);
    QCoro::Task<> pruneStale();
    // Closes the file; the next operation opens it again.
    QCoro::Task<> close();

private:
    template<typename R>
    QCoro::Task<R> perform(std::function<R(ErrorQueueStore &)> job);

    std::shared_ptr<ErrorQueueStore> store_;
    std::shared_ptr<AppLogger> logger_;
    SerialWorker worker_;
};

} // namespace orvane
