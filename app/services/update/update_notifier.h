#pragma once

#include "core/logging/app_logger.h"
#include "core/providers/state_notifier.h"
#include "core/utils/clock.h"
#include "core/utils/one_shot_timer.h"
#include "services/update/update_service.h"
#include "services/update/update_state.h"

#include <chrono>
#include <memory>

namespace orvane {

// The update banner's state: checks the feed at once and every 6 hours, downloads the offered release on
// request and remembers "Later" until the next start. Views follow stateChanged.
class UpdateNotifier final : public StateNotifier<UpdateState>
{
    Q_OBJECT

public:
    static constexpr std::chrono::hours kCheckInterval{6};
    static inline const QString kDownloadFailed = QStringLiteral("Download failed. Please try again.");

    UpdateNotifier(std::shared_ptr<UpdateService> service, std::shared_ptr<AppLogger> logger,
                   std::shared_ptr<const Clock> clock, const OneShotTimerFactory &timers);

    // Fetches the offered release; does nothing without one or while a download runs.
    void downloadUpdate();
    // Hides the offer until the next start, whatever later checks find.
    void dismiss();
    // Stops the periodic checks; results that arrive later are dropped.
    void dispose();

private:
    void scheduleNextCheck();
    QCoro::Task<> check();
    QCoro::Task<> download(ReleaseInfo release);
    QDateTime now() const;

    std::shared_ptr<UpdateService> service_;
    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<const Clock> clock_;
    std::unique_ptr<OneShotTimer> checkTimer_;
    bool disposed_ = false;
};

} // namespace orvane
