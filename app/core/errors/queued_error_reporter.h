#pragma once

#include "core/errors/error_queue_db.h"
#include "core/errors/error_reporter.h"
#include "core/errors/error_upload_client.h"
#include "core/errors/report_scrubber.h"
#include "core/logging/app_logger.h"
#include "core/services/connectivity_service.h"
#include "core/utils/clock.h"
#include "core/utils/one_shot_timer.h"

#include <QObject>
#include <QSet>

#include <chrono>
#include <memory>
#include <optional>
#include <random>

namespace orvane {

// Keeps every captured error in the on-disk queue first and uploads the queue in batches of 50, oldest
// first, whenever the machine is online: 5 s after start, after each capture, and whenever the network
// comes back. Only an answer of exactly 200 removes a batch; any other answer or no answer counts one
// failed attempt for each report in it and retries after 2, 4, 8, 16 and then 32 s. A report that failed
// 10 times is dropped at the start of the next drain. Capturing never waits for the disk or the network.
class QueuedErrorReporter final
    : public QObject
    , public ErrorReporter
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kFirstDrainDelay{5};
    static constexpr int kMaxBackoffExponent = 5; // 2^5 = 32 s between attempts at most

    struct Collaborators
    {
        std::shared_ptr<AppLogger> logger;
        std::shared_ptr<ConnectivityService> connectivity;
        std::shared_ptr<const Clock> clock;
        OneShotTimerFactory timers;
        ReportScrubber scrubber{};
    };

    // `queuePath`: the queue's file ("error_queue.db" in the application data folder).
    QueuedErrorReporter(Collaborators collaborators, const QString &backendUrl, const QString &queuePath);
    ~QueuedErrorReporter() override;

    void captureException(std::exception_ptr error, const QVariantMap &context,
                          const QString &stackTrace = {}) override;
    void setUser(const QString &userId) override { userId_ = userId; }
    void clearUser() override { userId_.reset(); }

    // Stops following connectivity and draining, waits for a drain under way to finish its step (bounded by
    // the upload's own time-outs), so an acknowledged batch is removed before the queue closes, then closes
    // the queue.
    QCoro::Task<> dispose();

signals:
    void drainEnded();

private:
    QString nextReportId();
    QCoro::Task<> store(ErrorReport report);
    void scheduleDrain(std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    void scheduleRetry();
    QCoro::Task<> drain();
    // False when the drain must stop (a send failed or the queue could not be read).
    QCoro::Task<bool> sendOneBatch(bool *queueEmpty);
    QCoro::Task<> forgetAcknowledged();

    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<ConnectivityService> connectivity_;
    std::shared_ptr<const Clock> clock_;
    ReportScrubber scrubber_;
    QString deviceInfo_;
    ErrorUploadClient uploads_;
    ErrorQueueDb queue_;
    std::unique_ptr<OneShotTimer> drainTimer_;
    std::mt19937 random_{std::random_device{}()};
    bool draining_ = false;
    bool disposed_ = false;
    int consecutiveFailures_ = 0;
    std::optional<QString> userId_;
    // Reports the backend took (answered 200) whose removal from the file failed: never sent again.
    QStringList acknowledged_;
};

} // namespace orvane
