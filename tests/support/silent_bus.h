#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

namespace orvane::test {

// Makes this program's session bus one that accepts connections and never says a word: a keyring that
// hangs (as a locked one does on its unlock prompt). Construct it before anything in the program talks
// to D-Bus, which is why tests using it have a program of their own.
class SilentBus
{
public:
    SilentBus()
    {
        path_ = folder_.filePath(QStringLiteral("bus"));
        server_.listen(path_);
        QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
            while (QLocalSocket *socket = server_.nextPendingConnection())
                socket->setParent(&server_);
        });
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path_).toUtf8());
    }

private:
    QTemporaryDir folder_;
    QString path_;
    QLocalServer server_;
};

} // namespace orvane::test
