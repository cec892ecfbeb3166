#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::test {

// Looks at the Secret Service as a person would, with `secret-tool`: the items the app stores carry the
// attributes "server" (the service name) and "user" (the key).
inline std::optional<QString> keyringLookup(const QString &service, const QString &key)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("lookup"), QStringLiteral("server"), service, QStringLiteral("user"), key});
    if (!tool.waitForFinished(5000) || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Stores an item the way an older version of the app left it.
inline bool keyringStore(const QString &service, const QString &key, const QString &value)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("store"), QStringLiteral("--label=") + service + QLatin1Char('/') + key,
                QStringLiteral("server"), service, QStringLiteral("user"), key, QStringLiteral("type"),
                QStringLiteral("plaintext")});
    tool.write(value.toUtf8());
    tool.closeWriteChannel();
    return tool.waitForFinished(5000) && tool.exitCode() == 0;
}

// A service name of its own for each test, so tests running side by side never share items.
inline QString uniqueServiceName()
{
    static int counter = 0;
    return QStringLiteral("OrvaneTest-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

} // namespace orvane::test
