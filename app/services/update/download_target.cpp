/*
 * Decides where an update is saved, what the file is called and which addresses it may come from.
 */
#include "services/update/download_target.h"

#include <QDir>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStandardPaths>

namespace orvane {

namespace {

const QRegularExpression &plainFileName()
{
    // Needs a dot with text after it: "orvane_1.2.deb" passes, while ".hidden", "setup" and "a..b"
    // do not.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[A-Za-z0-9][A-Za-z0-9_+\-]*(\.[A-Za-z0-9_+\-]+)+$)"));
    return pattern;
}

const QRegularExpression &plainVersion()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[A-Za-z0-9][A-Za-z0-9._+\-]{0,63}$)"));
    return pattern;
}

constexpr qsizetype kMaxFileNameLength = 200;

} // namespace

QString DownloadTarget::downloadsFolder()
{
    if (!qEnvironmentVariableIsSet("HOME"))
        return QDir::current().absoluteFilePath(QStringLiteral("Downloads"));
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString DownloadTarget::fileNameFor(const QUrl &address, const QString &version)
{
    // Decoded first, so the pattern judges the real characters: "%20" becomes a space and is
    // refused.
    const QString segment = address.fileName(QUrl::FullyDecoded);
    if (segment.size() <= kMaxFileNameLength && plainFileName().match(segment).hasMatch())
        return segment;
    // The pattern alone would accept "1..2", hence the second test; "1.4.0" gives "Orvane-1.4.0".
    if (plainVersion().match(version).hasMatch() && !version.contains(QStringLiteral("..")))
        return QStringLiteral("Orvane-") + version;
    return QStringLiteral("Orvane-update");
}

bool DownloadTarget::isAllowedSource(const QUrl &address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    if (address.scheme() == QLatin1String("https"))
        return true;
    if (address.scheme() != QLatin1String("http"))
        return false;
    return address.host() == QLatin1String("localhost") || QHostAddress(address.host()).isLoopback();
}

} // namespace orvane
