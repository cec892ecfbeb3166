#include "services/autostart/autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace orvane {

namespace {

// The desktop entry specification's quoting for an Exec argument: inside double quotes, a backslash
// goes before '"', '`', '$' and '\'; a '%' is doubled so it is not taken for a field code.
QString quotedExecArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    return u'"' + quoted + u'"';
}

} // namespace

AutostartEntry::AutostartEntry(QString autostartDir, QString program)
    : autostartDir_(std::move(autostartDir))
    , program_(std::move(program))
{
}

QString AutostartEntry::userAutostartDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart");
}

QString AutostartEntry::filePath() const
{
    return autostartDir_ + QStringLiteral("/orvane.desktop");
}

bool AutostartEntry::isEnabled() const
{
    return QFile::exists(filePath());
}

bool AutostartEntry::setEnabled(bool enabled)
{
    if (!enabled)
        return !isEnabled() || QFile::remove(filePath());
    if (!QDir().mkpath(autostartDir_))
        return false;
    // Written whole or not at all: a session must never start a half-written entry.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(contents().toUtf8());
    return file.commit();
}

QString AutostartEntry::contents() const
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Orvane\n"
                          "Comment=Dictate into any window: hold a hotkey, speak, and the words are pasted\n"
                          "Exec=%1 --hidden\n"
                          "Icon=org.brellix.Orvane\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(quotedExecArgument(program_));
}

} // namespace orvane
