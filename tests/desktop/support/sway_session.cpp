/*
 * Points this process at a running sway session through environment variables, then controls sway
 * with swaymsg. enterSwaySession has to run before the Qt application is created, because Qt picks
 * its platform plugin then, and before swaymsg, which reads SWAYSOCK.
 */
#include "sway_session.h"

#include <QProcess>

namespace orvane::test {

bool enterSwaySession(bool native)
{
    if (qEnvironmentVariableIsEmpty("ORVANE_TEST_SWAY_WAYLAND_DISPLAY"))
        return false;
    qputenv("WAYLAND_DISPLAY", qgetenv("ORVANE_TEST_SWAY_WAYLAND_DISPLAY"));
    qputenv("SWAYSOCK", qgetenv("ORVANE_TEST_SWAYSOCK"));
    qputenv("XDG_SESSION_TYPE", "wayland");
    qputenv("XDG_CURRENT_DESKTOP", "sway");
    if (native) {
        qunsetenv("DISPLAY");
        qputenv("QT_QPA_PLATFORM", "wayland");
    } else {
        qputenv("DISPLAY", qgetenv("ORVANE_TEST_SWAY_DISPLAY"));
        qputenv("XAUTHORITY", qgetenv("ORVANE_TEST_SWAY_XAUTHORITY"));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    return true;
}

QString swaymsg(const QStringList &arguments)
{
    QProcess process;
    // The "--" keeps swaymsg from taking options inside the command, such as --no-repeat, as its
    // own.
    process.start(QStringLiteral("swaymsg"),
                  QStringList{QStringLiteral("-s"), qEnvironmentVariable("SWAYSOCK"), QStringLiteral("--")}
                      + arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void bindDictationKey(const QString &swayChord, const QString &program, const QString &mode)
{
    const QString command = QStringLiteral("env ASAN_OPTIONS=detect_leaks=0 ") + program;
    // Holding the key dictates: pressing runs "start" with the mode, releasing runs "stop".
    // Without --no-repeat, a held key would run "start" again and again.
    swaymsg({QStringLiteral("bindsym --no-repeat %1 exec %2 start %3").arg(swayChord, command, mode)});
    swaymsg({QStringLiteral("bindsym --release %1 exec %2 stop").arg(swayChord, command)});
}

} // namespace orvane::test
