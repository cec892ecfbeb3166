#pragma once

#include "clipboard_fetch_monitor.h"
#include "window_info.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane {

class AppLogger;
class DesktopInput;
struct PasteChord;
class WindowSystem;

// Delivers dictated text to the application the user was working in: remembers it when dictation
// starts, brings it back when the text is ready and sends it the paste chord (or types the text).
//
// Every wait here is asynchronous, so the overlay and the main window stay alive meanwhile; the order of
// the steps, their timings and the "[Orvane] " lines are those of a blocking implementation.
class PasteSimulator
{
public:
    // Restoring: ask for activation, then check every 50 ms, 20 times (one second in all), because the
    // window manager raises and focuses the window on its own schedule.
    static constexpr int kRestoreAttempts = 20;
    static constexpr std::chrono::milliseconds kRestorePollInterval{50};
    // After the window is back, give it time to take the keyboard focus before keys are sent to it.
    // A target that never lost the active state is not activated and needs no settling.
    static constexpr std::chrono::milliseconds kRestoreSettle{200};
    // Keys still down (typically the hotkey just released) keep the keyboard grabbed by us, and held
    // modifiers would bend the chord; wait this long at most, checking this often, for them to go up.
    static constexpr std::chrono::milliseconds kKeysUpWaitLimit{1000};
    static constexpr std::chrono::milliseconds kKeysUpPollInterval{20};
    // A target that takes the chord fetches the clipboard from us within a few tens of milliseconds;
    // one that has not done so after this long did not receive it.
    static constexpr std::chrono::milliseconds kClipboardFetchLimit{1000};
    // Characters outside the keymap are typed through a temporarily remapped key; the target must read
    // the new keymap before the mapping is undone, or the character is lost. At 50 ms a Qt target under
    // Xvfb lost the emoji of "é👍🏽" about every other run; at 100 ms it still did now and then on a
    // busy machine. Typing is the rare path (pasting is preferred), so it errs on the slow side.
    static constexpr std::chrono::milliseconds kTypingDelayPerCharacter{200};

    PasteSimulator(WindowSystem &windows, DesktopInput &input, ClipboardFetchMonitor &clipboard,
                   std::shared_ptr<AppLogger> log, qint64 ownPid);

    // Remembers the application in front (never this process) as the paste target and returns it.
    std::optional<WindowInfo> captureFrontmostApp();
    const std::optional<WindowInfo> &previousApp() const { return previousApp_; }

    // Brings the remembered application back to the front and lets it settle; does nothing when its
    // window is still the active one.
    QCoro::Task<> restorePreviousApp();
    // Sends the paste chord that the window with the focus accepts (see PasteChord); true only when the
    // target then fetched the selection from us, or, once a clipboard manager has taken the selection
    // over with our text (it then answers the target instead of us), when the chord was sent.
    // `userTerminalClasses`: the window classes the user wants treated as terminals.
    QCoro::Task<bool> simulatePaste(QStringList userTerminalClasses = {});
    // restorePreviousApp, simulatePaste, then forgets the remembered application.
    QCoro::Task<bool> restoreAndPaste(QStringList userTerminalClasses = {});
    // Types `text` one user-perceived character at a time; true when no character failed.
    QCoro::Task<bool> typeText(QString text);
    // restorePreviousApp, typeText, then forgets the remembered application whatever the outcome.
    QCoro::Task<bool> restoreAndType(QString text);
    bool hasAccessibilityPermission();

private:
    QCoro::Task<> restore(std::optional<WindowInfo> target);
    // The verdict on a paste whose target fetches from another owner of the selection.
    bool deliveredThroughNewOwner(const PasteChord &chord, const QString &frontName);
    QCoro::Task<> waitForKeysUpAndReleaseModifiers();
    // Forgets the remembered application unless a newer capture replaced it while we were busy.
    void forgetPreviousApp(quint64 usedCapture);
    void log(const QString &line);
    void warn(const QString &line);

    WindowSystem &windows_;
    DesktopInput &input_;
    ClipboardFetchMonitor &clipboard_;
    std::shared_ptr<AppLogger> log_;
    qint64 ownPid_;
    std::optional<WindowInfo> previousApp_;
    quint64 captureCount_ = 0;
};

} // namespace orvane
