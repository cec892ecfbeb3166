#include "core/utils/serial_worker.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

namespace orvane {

SerialWorker::SerialWorker()
{
    // One thread that never expires, so every job sees the same thread-bound resources.
    pool_.setMaxThreadCount(1);
    pool_.setExpiryTimeout(-1);
}

SerialWorker::~SerialWorker()
{
    pool_.waitForDone();
}

void SerialWorker::runAndWait(const std::function<void()> &job)
{
    QSemaphore done;
    pool_.start([&job, &done] {
        job();
        done.release();
    });
    done.acquire();
}

QObject *SerialWorker::resumeContext()
{
    return QCoreApplication::instance();
}

} // namespace orvane
