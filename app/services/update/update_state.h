#pragma once

#include "services/update/release_info.h"

#include <QDateTime>

#include <optional>

namespace orvane {

// What the update banner shows: the newer release the last check found, whether a check or a download
// is running, how far the download is, and why the last download failed.
struct UpdateState
{
    std::optional<ReleaseInfo> latestRelease{};
    bool isChecking = false;
    std::optional<QDateTime> lastChecked{}; // local time the last check finished
    bool dismissed = false; // the user chose "Later"; stays so until the next start
    bool isDownloading = false;
    double downloadProgress = 0.0; // 0.0 to 1.0
    std::optional<QString> downloadError{};

    // Fields to replace; one left empty keeps its value. An empty release or error cannot be given
    // this way: `clearRelease` and `clearError` are the only way to empty those two.
    struct Changes
    {
        std::optional<ReleaseInfo> latestRelease{};
        std::optional<bool> isChecking{};
        std::optional<QDateTime> lastChecked{};
        std::optional<bool> dismissed{};
        std::optional<bool> isDownloading{};
        std::optional<double> downloadProgress{};
        std::optional<QString> downloadError{};
        bool clearRelease = false;
        bool clearError = false;
    };

    UpdateState copyWith(const Changes &changes) const
    {
        UpdateState next = *this;
        if (changes.latestRelease)
            next.latestRelease = changes.latestRelease;
        if (changes.clearRelease)
            next.latestRelease.reset();
        if (changes.isChecking)
            next.isChecking = *changes.isChecking;
        if (changes.lastChecked)
            next.lastChecked = changes.lastChecked;
        if (changes.dismissed)
            next.dismissed = *changes.dismissed;
        if (changes.isDownloading)
            next.isDownloading = *changes.isDownloading;
        if (changes.downloadProgress)
            next.downloadProgress = *changes.downloadProgress;
        if (changes.downloadError)
            next.downloadError = changes.downloadError;
        if (changes.clearError)
            next.downloadError.reset();
        return next;
    }

    friend bool operator==(const UpdateState &, const UpdateState &) = default;
};

} // namespace orvane
