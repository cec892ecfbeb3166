#pragma once

#include <QString>
#include <QUrl>

namespace orvane {

// Where a downloaded update is saved on this machine.
class DownloadTarget
{
public:
    // The user's Downloads folder as the desktop names it; with HOME unset, "Downloads" under the working
    // folder.
    static QString downloadsFolder();

    // The address's last path segment when it is a plain file name (letters, digits, ".", "_", "-", "+",
    // with an extension, not hidden), else "Orvane-<version>" (or "Orvane-update" when the version itself
    // is not fit for a file name). A name taken from outside never leads out of the folder.
    static QString fileNameFor(const QUrl &address, const QString &version);

    // Only https addresses are fetched; plain http only from this machine (loopback), for tests.
    static bool isAllowedSource(const QUrl &address);
};

} // namespace orvane
