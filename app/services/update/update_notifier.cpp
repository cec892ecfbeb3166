/*
 * Keeps the update state that views follow: the constructor starts a check and arms the timer for
 * the next one, and a download starts on request. Checks and downloads run as detached coroutines
 * that report through setState, each replacing just the fields it names, so the two can overlap.
 * After a co_await the notifier may be destroyed or disposed, so both coroutines test for that
 * before they touch a member.
 */
#include "services/update/update_notifier.h"

#include "core/utils/detach.h"

#include <QPointer>

namespace orvane {

namespace {

constexpr auto kLatestSuffix = "/latest";
constexpr auto kDownloadSuffix = "/download";

} // namespace

UpdateNotifier::UpdateNotifier(std::shared_ptr<UpdateService> service, std::shared_ptr<AppLogger> logger,
                               std::shared_ptr<const Clock> clock, const OneShotTimerFactory &timers)
    : StateNotifier<UpdateState>(UpdateState{})
    , service_(std::move(service))
    , logger_(std::move(logger))
    , clock_(std::move(clock))
    , checkTimer_(timers())
{
    detach(check(), logger_, QStringLiteral("check for an update"));
    scheduleNextCheck();
}

void UpdateNotifier::scheduleNextCheck()
{
    // The timer fires once per start, so the callback arms it again before it starts the check.
    checkTimer_->start(kCheckInterval, [this] {
        scheduleNextCheck();
        // A check still running is not waited for: the later result wins.
        detach(check(), logger_, QStringLiteral("check for an update"));
    });
}

QDateTime UpdateNotifier::now() const
{
    return toDateTime(clock_->wallNow());
}

QCoro::Task<> UpdateNotifier::check()
{
    QPointer<UpdateNotifier> self(this);
    setState(state().copyWith({.isChecking = true}));
    // The local share keeps the service alive while the coroutine is suspended, even if the
    // notifier goes away.
    const std::shared_ptr<UpdateService> service = service_;
    const std::optional<ReleaseInfo> release = co_await service->checkForUpdate();
    if (!self || disposed_)
        co_return;
    // An empty release means "keep the old one" to copyWith, so clearRelease is what withdraws an
    // earlier offer when this check returned nothing.
    setState(state().copyWith(
        {.latestRelease = release, .isChecking = false, .lastChecked = now(), .clearRelease = !release}));
    if (release)
        logger_->info(QStringLiteral("Update available: ") + release->version);
}

void UpdateNotifier::downloadUpdate()
{
    if (disposed_ || !state().latestRelease || state().isDownloading)
        return;
    // Set before the coroutine starts, so a second request is turned away by the test above.
    setState(state().copyWith({.isDownloading = true, .downloadProgress = 0.0, .clearError = true}));
    // The release is passed by value: a check that changes latestRelease meanwhile does not affect
    // this download.
    detach(download(*state().latestRelease), logger_, QStringLiteral("download an update"));
}

QCoro::Task<> UpdateNotifier::download(ReleaseInfo release)
{
    QPointer<UpdateNotifier> self(this);
    // An address ending in "/download" becomes one ending in "/download/latest"; others are used
    // as they stand.
    QString url = release.downloadUrl;
    // A "latest release" page: the package itself is one step further.
    if (url.endsWith(QLatin1String(kDownloadSuffix)))
        url += QLatin1String(kLatestSuffix);
    // An unknown total (-1) or a total of 0 leaves the progress unchanged, which also avoids
    // dividing by zero; 512 of 2048 bytes gives 0.25.
    const auto onProgress = [self](qint64 received, qint64 total) {
        if (self && !self->disposed_ && total > 0)
            self->setState(self->state().copyWith({.downloadProgress = double(received) / double(total)}));
    };
    const std::shared_ptr<UpdateService> service = service_;
    const std::optional<QString> path = co_await service->downloadAndOpen(url, release.version, onProgress);
    if (!self || disposed_)
        co_return;
    if (path) {
        logger_->info(QStringLiteral("Update downloaded to ") + *path);
        setState(state().copyWith({.isDownloading = false, .downloadProgress = 1.0}));
    } else {
        setState(state().copyWith({.isDownloading = false, .downloadError = kDownloadFailed}));
    }
}

void UpdateNotifier::dismiss()
{
    setState(state().copyWith({.dismissed = true}));
}

void UpdateNotifier::dispose()
{
    disposed_ = true;
    checkTimer_->cancel();
}

} // namespace orvane
