#pragma once

#include "desktop_hands.h"
#include "started_app.h"

#include "instance/dbus_single_instance.h"

#include "core/config/app_config.h"
#include "support/recording_logger.h"

#include <QList>
#include <QPair>
#include <QProcess>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane::bench {

// The app as the runner starts it, over its own data folder and configured by `config`, on the real
// desktop of scripts/with-test-env (X11, or its sway), with a text window of another program to dictate
// into. Drives whole dictations the way a user makes them: a hotkey held (the desktop's hands) while a
// sentence plays into the virtual microphone, then released. On sway the hotkey is a key binding that
// hands `orvane start MODE` and `orvane stop` to this app over D-Bus.
class DesktopDictation
{
public:
    DesktopDictation(const QString &folder, const AppConfig &config);
    ~DesktopDictation();

    bool waitForLogLine(const QString &part, std::chrono::milliseconds limit);
    // Forgets the log kept so far, so a long run does not grow with it.
    void clearLog() { log_->entries.clear(); }
    // Starts the paste target and waits until it is the active window.
    bool launchTarget();
    // One dictation of the WAV `speech` with `hotkey` (as xdotool names it: "super+shift+v"): the time
    // from the key release to the text in the target, or nothing when no text arrived.
    std::optional<double> dictate(const QString &hotkey, const QString &speech);

private:
    QString targetFile() const { return folder_ + QStringLiteral("/target.txt"); }

    QString folder_;
    std::shared_ptr<test::RecordingLogger> log_ = std::make_shared<test::RecordingLogger>();
    // Takes the command lines of the key binding's programs.
    DBusSingleInstance instance_;
    StartedApp app_;
    std::unique_ptr<DesktopHands> hands_ = DesktopHands::forSession();
    QProcess target_;
};

// The app's configuration with these variables as its whole environment.
AppConfig configFrom(const QList<QPair<QString, QString>> &variables);

// Brings up what the desktop benches need before any dictation: checks that the display and microphone
// of scripts/with-test-env are there (and its sway, `onSway`), points the
// data folders at `dataHome` and speaks `sentence` into a WAV there. The WAV's path, or nothing (with the
// reason on stderr).
std::optional<QString> prepareDesktopBench(const char *program, const QString &dataHome,
                                           const QString &sentence, bool onSway = false);

// The number given after "--runs" on the command line, else `fallback`.
int runsFromArguments(int fallback);

} // namespace orvane::bench
