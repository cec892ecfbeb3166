/*
 * Stores scrubbed error reports in a queue and drains that queue to the backend in batches. A
 * capture starts a detached store, which schedules a drain through a single timer; the drain sends
 * batches until the queue is empty, the machine goes offline or a send fails. The coroutines share
 * the draining, disposed and acknowledged state, and check a guarded pointer after waits because
 * the reporter may be destroyed meanwhile. Call dispose and await it before destruction, so that
 * the queue closes after the last drain step.
 */
#include "core/errors/queued_error_reporter.h"

#include "core/errors/app_error.h"
#include "core/errors/device_info.h"
#include "core/errors/error_report_codec.h"
#include "core/errors/error_upload_error.h"
#include "core/utils/detach.h"
#include "core/utils/iso_timestamp.h"

#include <QCoroSignal>
#include <QPointer>

#include <algorithm>

namespace orvane {

namespace {

constexpr int kHttpOk = 200;

QStringList idsOf(const QList<ErrorReport> &reports)
{
    QStringList ids;
    ids.reserve(reports.size());
    for (const ErrorReport &report : reports)
        ids.append(report.id);
    return ids;
}

} // namespace

// The queue is built from the members logger_ and clock_, as the collaborators were moved from by
// then; this relies on both being declared before queue_. Device information is encoded once and
// shared by all reports.
QueuedErrorReporter::QueuedErrorReporter(Collaborators collaborators, const QString &backendUrl,
                                         const QString &queuePath)
    : logger_(std::move(collaborators.logger))
    , connectivity_(std::move(collaborators.connectivity))
    , clock_(std::move(collaborators.clock))
    , scrubber_(std::move(collaborators.scrubber))
    , deviceInfo_(encodeReportMap(deviceInformation()))
    , uploads_(backendUrl)
    , queue_(queuePath, logger_, clock_)
    , drainTimer_(collaborators.timers())
{
    connect(connectivity_.get(), &ConnectivityService::statusChanged, this, [this](bool online) {
        if (!online)
            return;
        // A returning network ends the back-off, so the next failure waits 2 s again.
        consecutiveFailures_ = 0;
        scheduleDrain();
    });
    if (connectivity_->isOnline())
        scheduleDrain(kFirstDrainDelay);
}

QueuedErrorReporter::~QueuedErrorReporter() = default;

void QueuedErrorReporter::captureException(std::exception_ptr error, const QVariantMap &context,
                                           const QString &stackTrace)
{
    try {
        QVariantMap storedContext = scrubber_.scrub(context).toMap();
        // Added after scrubbing, so the id is stored as it was set and replaces a "userId" entry
        // supplied by the caller.
        if (userId_)
            storedContext.insert(QStringLiteral("userId"), *userId_);
        ErrorReport report{
            .id = nextReportId(),
            .timestamp = formatUtcIsoTimestamp(clock_->wallNow()),
            .error = scrubber_.scrub(describeException(error), ReportScrubber::kMaxErrorLength),
            .stackTrace = stackTrace.isEmpty()
                ? std::nullopt
                : std::optional(scrubber_.scrub(stackTrace, ReportScrubber::kMaxStackTraceLength)),
            .context = encodeReportMap(storedContext),
            .deviceInfo = deviceInfo_,
        };
        // The store runs detached, so its later failures are logged there and do not reach the
        // catch below.
        detach(store(std::move(report)), logger_, QStringLiteral("queue an error report"));
    } catch (...) {
        // Reporting must never become the caller's problem.
        logger_->error(QStringLiteral("Failed to enqueue error report"),
                       describeException(std::current_exception()));
    }
}

// Joins the wall-clock milliseconds and six random hex digits, for example "1700000000000-3fa09c".
// The suffix has 16^6 = 16,777,216 values, which keeps captures within the same millisecond apart.
QString QueuedErrorReporter::nextReportId()
{
    const auto millis
        = std::chrono::duration_cast<std::chrono::milliseconds>(clock_->wallNow().time_since_epoch()).count();
    std::uniform_int_distribution<int> hexDigit(0, 15);
    QString id = QString::number(millis) + QLatin1Char('-');
    for (int i = 0; i < 6; ++i)
        id += QString::number(hexDigit(random_), 16);
    return id;
}

QCoro::Task<> QueuedErrorReporter::store(ErrorReport report)
{
    // Both locals outlive the reporter during the wait: the pointer tells whether it still exists,
    // and the logger copy can report a failure even when it does not.
    QPointer<QueuedErrorReporter> self(this);
    const std::shared_ptr<AppLogger> logger = logger_;
    try {
        co_await queue_.enqueue(std::move(report));
    } catch (...) {
        logger->error(QStringLiteral("Failed to enqueue error report"),
                      describeException(std::current_exception()));
        co_return;
    }
    if (self && !self->disposed_ && self->connectivity_->isOnline())
        self->scheduleDrain();
}

// A capture during a 32 s wait therefore drains at once but leaves the failure count alone, so
// another failure waits 32 s again.
void QueuedErrorReporter::scheduleDrain(std::chrono::milliseconds delay)
{
    if (disposed_)
        return;
    // One drain pending at most: the latest request wins (a capture replaces a back-off wait).
    drainTimer_->start(delay, [this] { detach(drain(), logger_, QStringLiteral("drain the error queue")); });
}

void QueuedErrorReporter::scheduleRetry()
{
    consecutiveFailures_ = std::min(consecutiveFailures_ + 1, kMaxBackoffExponent);
    // The count is raised first, so the first failure gives 1 << 1 = 2 s and the fifth 1 << 5 = 32
    // s, where it stays.
    const std::chrono::seconds delay(1 << consecutiveFailures_);
    logger_->warning(QStringLiteral("Error queue drain failed, retrying in %1s").arg(delay.count()));
    scheduleDrain(delay);
}

QCoro::Task<> QueuedErrorReporter::drain()
{
    if (draining_ || disposed_ || !connectivity_->isOnline())
        co_return;
    // Set before the first suspension, so a timer firing during a drain cannot start a second one
    // that would send the same batch.
    draining_ = true;
    QPointer<QueuedErrorReporter> self(this);
    const std::shared_ptr<AppLogger> logger = logger_;
    try {
        // Must come before any read of the queue: rows left from an accepted batch would otherwise
        // be picked up and sent again. If the removal throws, this drain sends nothing.
        co_await forgetAcknowledged();
        if (!self)
            co_return;
        co_await queue_.pruneStale();
        bool queueEmpty = false;
        while (self && !disposed_ && connectivity_->isOnline() && !queueEmpty) {
            const bool keepGoing = co_await sendOneBatch(&queueEmpty);
            if (!keepGoing)
                break;
        }
    } catch (...) {
        logger->error(QStringLiteral("Error draining queue"), describeException(std::current_exception()));
    }
    // The flag is cleared before the signal because dispose waits for it and then closes the
    // queue.
    if (self) {
        draining_ = false;
        emit self->drainEnded();
    }
}

QCoro::Task<> QueuedErrorReporter::forgetAcknowledged()
{
    if (acknowledged_.isEmpty())
        co_return;
    QPointer<QueuedErrorReporter> self(this);
    const QStringList ids = acknowledged_;
    co_await queue_.remove(ids);
    // Reached only when the removal succeeded; if it throws, the ids stay listed for the next
    // drain to try again.
    if (self)
        acknowledged_.clear();
}

// True with queueEmpty set ends the loop normally, true without it asks for the next batch, and
// false stops the drain. Exceptions other than an upload error pass through to drain.
QCoro::Task<bool> QueuedErrorReporter::sendOneBatch(bool *queueEmpty)
{
    QPointer<QueuedErrorReporter> self(this);
    const QList<ErrorReport> batch = co_await queue_.pending();
    if (!self)
        co_return false;
    if (batch.isEmpty()) {
        *queueEmpty = true;
        co_return true;
    }
    const QStringList ids = idsOf(batch);
    QString failure;
    try {
        const int status = co_await uploads_.postErrors(encodeErrorUpload(batch));
        // Even 201 or 204 counts as a failure here and leaves the batch queued.
        if (status != kHttpOk)
            failure = QStringLiteral("HTTP %1").arg(status);
    } catch (const ErrorUploadError &error) {
        failure = error.toString();
    }
    if (!self)
        co_return false;
    if (failure.isEmpty()) {
        // Held until the rows are gone, so a failed removal never sends these reports a second time.
        acknowledged_ = ids;
        co_await forgetAcknowledged();
        if (!self)
            co_return false;
        consecutiveFailures_ = 0;
        logger_->info(QStringLiteral("Sent %1 queued error reports").arg(batch.size()));
        co_return true;
    }
    logger_->debug(QStringLiteral("Error queue: the backend did not take %1 reports: %2")
                       .arg(batch.size())
                       .arg(failure));
    // The attempt is recorded before the retry is scheduled, so the next drain's pruning sees the
    // new count.
    co_await queue_.incrementRetry(ids);
    if (self)
        scheduleRetry();
    co_return false;
}

QCoro::Task<> QueuedErrorReporter::dispose()
{
    // Set first, so a running drain leaves its loop after the current batch and nothing can
    // schedule another.
    disposed_ = true;
    connectivity_->disconnect(this);
    drainTimer_->cancel();
    if (draining_)
        co_await qCoro(this, &QueuedErrorReporter::drainEnded);
    // Comes last because a drain under way still removes rows or counts attempts in the queue.
    co_await queue_.close();
}

} // namespace orvane
