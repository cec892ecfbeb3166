/*
 * Turns a path into a file URL, sends it in one D-Bus call and suspends until the answer comes.
 * Any answer other than a reply leads to the folder fallback, so the result is false only when
 * both routes fail.
 */
#include "platform/linux/dbus_file_revealer.h"

#include <QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace orvane {

DbusFileRevealer::DbusFileRevealer(std::shared_ptr<AppLogger> logger)
    : logger_(std::move(logger))
{
}

QCoro::Task<bool> DbusFileRevealer::reveal(QString path)
{
    // Held in the coroutine's own frame: this object may be destroyed during the wait, and nothing
    // after it touches a member.
    const std::shared_ptr<AppLogger> logger = logger_;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    const QDBusPendingCall pending
        = QDBusConnection::sessionBus().asyncCall(call, static_cast<int>(kCallTimeout.count()));
    const QDBusMessage answer = co_await pending;
    // A timeout also arrives as an error message, so this one test covers it.
    if (answer.type() == QDBusMessage::ReplyMessage)
        co_return true;
    logger->info(QStringLiteral("Reveal: no file manager showed %1 (%2); opening its folder")
                     .arg(path, answer.errorMessage()));
    // For /home/u/a.txt this is /home/u.
    const QString folder = QFileInfo(path).absolutePath();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        co_return true;
    logger->warning(QStringLiteral("Reveal: could not open the folder %1").arg(folder));
    co_return false;
}

} // namespace orvane
