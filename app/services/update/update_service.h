#pragma once

#include "core/logging/app_logger.h"
#include "core/platform/file_revealer.h"
#include "core/services/connectivity_service.h"
#include "services/update/release_info.h"
#include "services/update/update_downloader.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace orvane {

// Asks the release feed whether a newer version than the running one exists, and fetches a release's
// package into the user's Downloads folder and shows it in the file manager, for the user to install by
// hand. Its own HTTP client waits 5 s at most to connect and 5 s for each answer.
class UpdateService
{
public:
    struct Settings
    {
        QString feedUrl; // empty: update checks are off
        QString runningVersion;
        // Where packages are saved; empty means the user's Downloads folder at the time of the download.
        QString downloadsFolder{};
    };
    // Null when the desktop has no file manager to show the package in.
    using RevealerGetter = std::function<FileRevealer *()>;

    UpdateService(Settings settings, std::shared_ptr<AppLogger> logger,
                  std::shared_ptr<ConnectivityService> connectivity, RevealerGetter revealer,
                  UpdateDownloader::Limits limits = {});
    ~UpdateService();
    UpdateService(const UpdateService &) = delete;
    UpdateService &operator=(const UpdateService &) = delete;

    // A release newer than the running version, or nothing (offline, no newer release, a failed check:
    // logged as a warning). Never throws.
    QCoro::Task<std::optional<ReleaseInfo>> checkForUpdate();

    // The saved package's path, or nothing when the download failed (logged as an error). Never throws.
    QCoro::Task<std::optional<QString>> downloadAndOpen(QString url, QString version,
                                                        UpdateDownloader::ProgressCallback onProgress);

private:
    QCoro::Task<QByteArray> fetchFeed();

    Settings settings_;
    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<ConnectivityService> connectivity_;
    RevealerGetter revealer_;
    UpdateDownloader::Limits limits_;
    std::shared_ptr<QNetworkAccessManager> network_;
    UpdateDownloader downloader_;
    bool toldFeedIsOff_ = false;
};

} // namespace orvane
