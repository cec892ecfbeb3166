#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace orvane {

// Fetches one update package into a folder. The bytes go to a hidden temporary file there, which takes
// the final name only once the whole package has arrived (replacing a file of that name only then);
// whatever ends a download early (a time-out, a cut connection, a refused redirect, a package over the
// size limit of 1 GiB, a full disk) removes the temporary file. The package is never opened, run or made
// executable.
class UpdateDownloader
{
public:
    using ProgressCallback = std::function<void(qint64 received, qint64 total)>; // total -1: unknown

    static constexpr int kMaxRedirects = 10;

    struct Limits
    {
        std::chrono::milliseconds connect{std::chrono::seconds(5)};
        std::chrono::milliseconds receive{std::chrono::seconds(5)}; // of silence, once the request is out
        qint64 maxBytes{qint64(1) << 30};
    };

    UpdateDownloader(std::shared_ptr<QNetworkAccessManager> network, Limits limits);

    // The saved file's path. Throws UpdateError with the reason when the download failed.
    QCoro::Task<QString> download(QString url, QString folder, QString version, ProgressCallback onProgress);

private:
    std::shared_ptr<QNetworkAccessManager> network_;
    Limits limits_;
};

} // namespace orvane
