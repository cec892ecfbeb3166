/*
 * Downloads an update package into a hidden temporary file in the target folder and renames it
 * once every check has passed. While download() waits for the reply, Qt's signals drive a
 * PackageWriter that stores the bytes and stops the transfer on a refused redirect, an oversized
 * package or a failed write. After the wait the outcome is checked in order: the writer's reason,
 * the timeouts, the HTTP status, the network error. A failure throws UpdateError, and the
 * temporary file removes itself.
 */
#include "services/update/update_downloader.h"

#include "core/network/owned_reply.h"
#include "core/utils/reply_timeouts.h"
#include "services/update/download_target.h"
#include "services/update/update_error.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace orvane {

namespace {

// Moves the bytes of one reply into the file as they arrive and stops the reply at the first thing that
// makes the package unusable, remembering why.
class PackageWriter
{
public:
    PackageWriter(QNetworkReply &reply, QFile &file, qint64 maxBytes)
        : reply_(reply)
        , file_(file)
        , maxBytes_(maxBytes)
    {
    }

    void takeAvailable()
    {
        // The abort is queued, so more bytes may arrive after a failure; they are not written.
        if (!failure_.isEmpty())
            return;
        const QByteArray chunk = reply_.readAll();
        received_ += chunk.size();
        // Tested before writing, so the file never grows past the limit. With a limit of 100,
        // chunks of 60 and 50 add up to 110: the second is refused and the file stays at 60.
        if (received_ > maxBytes_)
            return stop(QStringLiteral("the package is larger than %1 bytes").arg(maxBytes_));
        if (file_.write(chunk) != chunk.size())
            return stop(QStringLiteral("cannot write %1: %2").arg(file_.fileName(), file_.errorString()));
    }

    void checkAnnouncedSize()
    {
        const QVariant length = reply_.header(QNetworkRequest::ContentLengthHeader);
        // Refuses early when the server announces a size. Without one the download goes on, and
        // takeAvailable() counts the real bytes.
        if (length.isValid() && length.toLongLong() > maxBytes_)
            stop(QStringLiteral("the package is larger than %1 bytes (%2 announced)")
                     .arg(maxBytes_)
                     .arg(length.toLongLong()));
    }

    void stop(const QString &why)
    {
        // The first reason is kept, as later ones may only follow from it.
        if (failure_.isEmpty())
            failure_ = why;
        // abort() emits finished at once, so it is queued to run after the signal handler that
        // called stop() has returned.
        QMetaObject::invokeMethod(&reply_, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    const QString &failure() const { return failure_; }

private:
    QNetworkReply &reply_;
    QFile &file_;
    qint64 maxBytes_;
    qint64 received_ = 0;
    QString failure_;
};

void moveIntoPlace(QTemporaryFile &file, const QString &finalPath)
{
    // Buffered bytes are written out here, so a full disk shows up before the old file is
    // replaced.
    if (!file.flush())
        throw UpdateError(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    std::error_code error;
    // rename(2) replaces a file of that name in one step, so the old one stays whole until then.
    std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(),
                            QFile::encodeName(finalPath).toStdString(), error);
    if (error)
        throw UpdateError(
            QStringLiteral("cannot save %1: %2").arg(finalPath, QString::fromStdString(error.message())));
    // Switched off only after the rename, so the failures above still delete the temporary file.
    file.setAutoRemove(false);
}

} // namespace

UpdateDownloader::UpdateDownloader(std::shared_ptr<QNetworkAccessManager> network, Limits limits)
    : network_(std::move(network))
    , limits_(limits)
{
}

QCoro::Task<QString> UpdateDownloader::download(QString url, QString folder, QString version,
                                                ProgressCallback onProgress)
{
    // The coroutine works from its own copies, so it reads no member after the wait and the
    // network manager stays alive through it.
    const std::shared_ptr<QNetworkAccessManager> network = network_;
    const Limits limits = limits_;
    const QUrl address(url);
    if (!DownloadTarget::isAllowedSource(address))
        throw UpdateError(QStringLiteral("refusing to download from %1: only https addresses are followed")
                              .arg(address.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
    if (!QDir().mkpath(folder))
        throw UpdateError(QStringLiteral("cannot create the folder %1").arg(folder));
    // Created in the target folder because a rename cannot cross file systems.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".Orvane-download-XXXXXX.part")));
    if (!file.open())
        throw UpdateError(QStringLiteral("cannot create a file in %1: %2").arg(folder, file.errorString()));

    QNetworkRequest request(address);
    // With this policy Qt holds each redirect until redirectAllowed is emitted, which lets the
    // handler below apply the source rule to every hop.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    const OwnedReply reply(network->get(request));
    PackageWriter writer(*reply, file, limits.maxBytes);
    QObject::connect(
        reply.get(), &QNetworkReply::redirected, reply.get(), [&writer, raw = reply.get()](const QUrl &to) {
            if (DownloadTarget::isAllowedSource(to))
                emit raw->redirectAllowed();
            else
                writer.stop(QStringLiteral("refusing a redirect to %1")
                                .arg(to.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
        });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(),
                     [&writer] { writer.checkAnnouncedSize(); });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(),
                     [&writer] { writer.takeAvailable(); });
    if (onProgress)
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), onProgress);
    const ReplyTimeouts bounds(reply.get(), limits.connect, limits.receive);
    co_await reply.get();
    // Picks up bytes that came with the end of the reply and were not read yet.
    writer.takeAvailable();

    // Checked first because an abort by the writer also leaves a general cancel error on the
    // reply, which would hide the reason.
    if (!writer.failure().isEmpty())
        throw UpdateError(writer.failure());
    switch (bounds.expired()) {
    case ReplyTimeouts::Expired::connect:
        throw UpdateError(QStringLiteral("no connection within %1 ms").arg(limits.connect.count()));
    case ReplyTimeouts::Expired::receive:
        throw UpdateError(QStringLiteral("nothing received for %1 ms").arg(limits.receive.count()));
    case ReplyTimeouts::Expired::none: break;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is invalid when no HTTP answer came; the reply's own error then explains the
    // failure.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        throw UpdateError(QStringLiteral("HTTP %1").arg(status.toInt()));
    if (reply->error() != QNetworkReply::NoError)
        throw UpdateError(reply->errorString());

    // reply->url() is the address after redirects, so a link ending in "latest" that leads to
    // "orvane-2.0.deb" is saved under the second name.
    const QString finalPath = QDir(folder).filePath(DownloadTarget::fileNameFor(reply->url(), version));
    moveIntoPlace(file, finalPath);
    co_return finalPath;
}

} // namespace orvane
