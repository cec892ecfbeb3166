/*
 * Fetches and judges the release feed, and hands package downloads to the downloader before
 * showing the result in the file manager. Failures inside the helpers travel as exceptions and are
 * turned into a log line and an empty result in the two public coroutines. Because the service may
 * be destroyed while a coroutine is suspended, what is needed after an await is copied into locals
 * first.
 */
#include "services/update/update_service.h"

#include "core/errors/app_error.h"
#include "core/network/owned_reply.h"
#include "core/utils/reply_timeouts.h"
#include "services/update/download_target.h"
#include "services/update/release_feed_codec.h"
#include "services/update/update_error.h"
#include "services/update/version_comparison.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace orvane {

namespace {

constexpr int kHttpOk = 200;

} // namespace

// network_ is declared before downloader_, so the manager already exists when the downloader takes
// its share. Feed requests and downloads go through the same manager.
UpdateService::UpdateService(Settings settings, std::shared_ptr<AppLogger> logger,
                             std::shared_ptr<ConnectivityService> connectivity, RevealerGetter revealer,
                             UpdateDownloader::Limits limits)
    : settings_(std::move(settings))
    , logger_(std::move(logger))
    , connectivity_(std::move(connectivity))
    , revealer_(std::move(revealer))
    , limits_(limits)
    , network_(std::make_shared<QNetworkAccessManager>())
    , downloader_(network_, limits)
{
}

UpdateService::~UpdateService() = default;

QCoro::Task<std::optional<ReleaseInfo>> UpdateService::checkForUpdate()
{
    if (settings_.feedUrl.isEmpty()) {
        // exchange sets the flag and returns its old value, so the message is logged once per
        // service however often a check is asked for.
        if (!std::exchange(toldFeedIsOff_, true))
            logger_->info(QStringLiteral("Update checks are off: no release feed address is configured"));
        co_return std::nullopt;
    }
    if (!connectivity_->isOnline())
        co_return std::nullopt;
    const std::shared_ptr<AppLogger> logger = logger_;
    const QString runningVersion = settings_.runningVersion;
    try {
        const QByteArray body = co_await fetchFeed();
        // An empty body stands for a 2xx answer other than 200 as well as for a 200 without
        // content; neither is logged as a failure.
        if (body.isEmpty())
            co_return std::nullopt;
        const std::optional<ReleaseInfo> release = decodeReleaseFeed(body);
        if (!release || !isNewerVersion(release->version, runningVersion))
            co_return std::nullopt;
        co_return release;
    } catch (const UpdateError &error) {
        logger->warning(QStringLiteral("Update check failed: ") + error.message());
    } catch (...) {
        logger->warning(QStringLiteral("Update check failed: ")
                        + describeException(std::current_exception()));
    }
    co_return std::nullopt;
}

// The feed's body when it answered 200; empty for another 2xx status. Throws UpdateError when it did not
// answer or answered outside 2xx.
QCoro::Task<QByteArray> UpdateService::fetchFeed()
{
    const std::shared_ptr<QNetworkAccessManager> network = network_;
    const UpdateDownloader::Limits limits = limits_;
    const QUrl url(settings_.feedUrl);
    const OwnedReply reply(network->get(QNetworkRequest(url)));
    // Created before the await so the limits apply during the wait, and after the reply so that it
    // is destroyed first, while the reply it was given still exists.
    const ReplyTimeouts bounds(reply.get(), limits.connect, limits.receive);
    co_await reply.get();

    // The message ends up in the log, so any user name and password in the address are left out.
    const QString what
        = QStringLiteral("GET ") + url.toDisplayString(QUrl::RemoveUserInfo) + QStringLiteral(": ");
    // Time-outs are tested first, so the message names the limit that ran out instead of the
    // reply's own error text.
    switch (bounds.expired()) {
    case ReplyTimeouts::Expired::connect:
        throw UpdateError(what + QStringLiteral("no connection within %1 ms").arg(limits.connect.count()));
    case ReplyTimeouts::Expired::receive:
        throw UpdateError(what + QStringLiteral("no answer within %1 ms").arg(limits.receive.count()));
    case ReplyTimeouts::Expired::none: break;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without an HTTP answer the status is invalid and toInt() would give 0, so that case is left
    // to the error test below. A 404 is reported here as "HTTP 404".
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        throw UpdateError(what + QStringLiteral("HTTP %1").arg(status.toInt()));
    if (reply->error() != QNetworkReply::NoError)
        throw UpdateError(what + reply->errorString());
    // A 204, for example, passes both tests above and returns an empty body.
    if (status.toInt() != kHttpOk)
        co_return QByteArray();
    co_return reply->readAll();
}

QCoro::Task<std::optional<QString>>
UpdateService::downloadAndOpen(QString url, QString version, UpdateDownloader::ProgressCallback onProgress)
{
    const std::shared_ptr<AppLogger> logger = logger_;
    const RevealerGetter revealer = revealer_;
    // Chosen anew for each download, so a changed Downloads folder is picked up without rebuilding
    // the service.
    const QString folder
        = settings_.downloadsFolder.isEmpty() ? DownloadTarget::downloadsFolder() : settings_.downloadsFolder;
    QString path;
    try {
        path = co_await downloader_.download(url, folder, version, std::move(onProgress));
    } catch (const UpdateError &error) {
        logger->error(QStringLiteral("Update download failed: ") + error.message());
        // Returning here keeps the file manager from being asked to show a package that was not
        // saved.
        co_return std::nullopt;
    } catch (...) {
        logger->error(QStringLiteral("Update download failed: ")
                      + describeException(std::current_exception()));
        co_return std::nullopt;
    }
    // The getter is tested before the call because calling an empty std::function throws. Without
    // a file manager the path is still returned, so the download counts as done.
    if (FileRevealer *fileManager = revealer ? revealer() : nullptr)
        co_await fileManager->reveal(path);
    else
        logger->warning(QStringLiteral("Update: no file manager to show %1 in").arg(path));
    co_return path;
}

} // namespace orvane
