#include "paste_simulator.h"

#include "clipboard_fetch_monitor.h"
#include "desktop_input.h"
#include "grapheme_clusters.h"
#include "paste_chord.h"
#include "window_system.h"

#include "core/logging/app_logger.h"
#include "core/utils/bool_text.h"

#include <QCoroTimer>

namespace orvane {

namespace {

// How the log lines name what the chord pastes.
QString selectionName(Selection selection)
{
    return selection == Selection::clipboard ? QStringLiteral("the clipboard")
                                             : QStringLiteral("the PRIMARY selection");
}

bool isSameApp(const WindowInfo &front, const WindowInfo &wanted)
{
    return front.id == wanted.id || (wanted.pid > 0 && front.pid == wanted.pid);
}

} // namespace

PasteSimulator::PasteSimulator(WindowSystem &windows, DesktopInput &input, ClipboardFetchMonitor &clipboard,
                               std::shared_ptr<AppLogger> log, qint64 ownPid)
    : windows_(windows)
    , input_(input)
    , clipboard_(clipboard)
    , log_(std::move(log))
    , ownPid_(ownPid)
{
}

std::optional<WindowInfo> PasteSimulator::captureFrontmostApp()
{
    std::optional<WindowInfo> chosen;
    const auto active = windows_.activeWindow();
    if (active && active->pid != ownPid_) {
        chosen = active;
    } else {
        // Our own window is in front (the main window, say): the user's application is the topmost
        // normal window of any other process.
        for (const WindowInfo &window : windows_.normalWindowsTopDown()) {
            if (window.pid != ownPid_) {
                chosen = window;
                break;
            }
        }
    }
    previousApp_ = chosen;
    ++captureCount_;
    const QString name = chosen && !chosen->displayName().isEmpty() ? chosen->displayName() : "nil";
    const qint64 pid = chosen ? chosen->pid : -1;
    log(QStringLiteral("[Orvane] Captured frontmost app: %1 (pid: %2)").arg(name).arg(pid));
    return chosen;
}

QCoro::Task<> PasteSimulator::restorePreviousApp()
{
    co_await restore(previousApp_);
}

QCoro::Task<> PasteSimulator::restore(std::optional<WindowInfo> target)
{
    if (!target) {
        log(QStringLiteral("[Orvane] No previous app to restore"));
        co_return;
    }
    const QString name = target->displayName().isEmpty() ? QStringLiteral("?") : target->displayName();
    // The panel never takes the focus, so the target usually still has it: with nothing to activate
    // there is no focus change to wait out, and the settle would only delay the text.
    const auto frontAtStart = windows_.activeWindow();
    if (frontAtStart && frontAtStart->id == target->id) {
        log(QStringLiteral("[Orvane] App still in front: %1 (pid: %2)").arg(name).arg(target->pid));
        co_return;
    }
    log(QStringLiteral("[Orvane] Restoring app: %1 (pid: %2)").arg(name).arg(target->pid));
    co_await input_.activate(target->id);
    for (int attempt = 1; attempt <= kRestoreAttempts; ++attempt) {
        co_await QCoro::sleepFor(kRestorePollInterval);
        const auto front = windows_.activeWindow();
        if (front && isSameApp(*front, *target)) {
            log(QStringLiteral("[Orvane] App restored after %1 attempts (%2ms)")
                    .arg(attempt)
                    .arg(attempt * kRestorePollInterval.count()));
            co_await QCoro::sleepFor(kRestoreSettle);
            co_return;
        }
        co_await input_.activate(target->id);
    }
    const auto front = windows_.activeWindow();
    const QString frontName = front && !front->displayName().isEmpty() ? front->displayName() : "nil";
    warn(QStringLiteral("[Orvane] WARNING: Failed to restore app. Current front: %1").arg(frontName));
    co_await QCoro::sleepFor(kRestoreSettle);
}

QCoro::Task<> PasteSimulator::waitForKeysUpAndReleaseModifiers()
{
    // While a grabbed hotkey is down the keyboard grab is ours: keys we send would come back to us
    // instead of reaching the target.
    const bool heldAtStart = co_await input_.nonModifierKeyHeld();
    if (heldAtStart) {
        log(QStringLiteral("[Orvane] Waiting for held keys to be released"));
        const int polls = static_cast<int>(kKeysUpWaitLimit / kKeysUpPollInterval);
        bool held = true;
        for (int poll = 0; poll < polls && held; ++poll) {
            co_await QCoro::sleepFor(kKeysUpPollInterval);
            held = co_await input_.nonModifierKeyHeld();
        }
        if (held)
            warn(QStringLiteral("[Orvane] WARNING: Keys still held after %1ms; sending anyway")
                     .arg(kKeysUpWaitLimit.count()));
    }
    // A Shift the user still holds would turn Ctrl+V into Ctrl+Shift+V.
    const QStringList released = co_await input_.releaseHeldModifiers();
    if (!released.isEmpty())
        log(QStringLiteral("[Orvane] Released held modifiers: %1").arg(released.join(QStringLiteral(", "))));
}

QCoro::Task<bool> PasteSimulator::simulatePaste(QStringList userTerminalClasses)
{
    co_await waitForKeysUpAndReleaseModifiers();
    const auto front = windows_.activeWindow();
    // With no window we can see in front, a fetch could only be told apart from a compositor's or a
    // clipboard manager's by guessing, and the chord might reach a terminal as a control character. Our
    // own window is never the target (the capture skips it): the words would land in, say, a note
    // being edited, as well as in the note they are kept in.
    if (!front || front->pid == ownPid_) {
        warn(QStringLiteral("[Orvane] Paste not confirmed: %1")
                 .arg(front ? QStringLiteral("Orvane's own window is in front")
                            : QStringLiteral("no window in front that the paste could reach")));
        co_return false;
    }
    const PasteChord chord = PasteChord::forWindow(*front, userTerminalClasses);
    const QString frontName = front->displayName().isEmpty() ? QStringLiteral("nil") : front->displayName();
    // xterm and urxvt paste PRIMARY: it must hold the same text as the clipboard before the keys go out.
    if (chord.source == Selection::primary && !clipboard_.offerClipboardTextAsPrimary()) {
        warn(QStringLiteral("[Orvane] Could not put the clipboard's text on the PRIMARY selection for %1")
                 .arg(frontName));
        co_return false;
    }
    const bool ours = clipboard_.owns(chord.source);
    const quint64 mark = clipboard_.fetchCount();
    log(QStringLiteral("[Orvane] Posting %1 keyDown + keyUp (front: %2)").arg(chord.label, frontName));
    const bool sent = co_await input_.sendChord(chord.keys);
    co_await input_.restoreCapsLock();
    if (!sent) {
        warn(QStringLiteral("[Orvane] Failed to send %1 through XTest").arg(chord.label));
        co_return false;
    }
    if (!ours)
        co_return deliveredThroughNewOwner(chord, frontName);
    // Only the target's own fetch counts: a clipboard manager reads every new clipboard too.
    const bool fetched
        = co_await clipboard_.waitForFetchBy(chord.source, front->id, mark, kClipboardFetchLimit);
    if (fetched) {
        log(QStringLiteral("[Orvane] Paste delivered: %1 fetched %2 after %3")
                .arg(frontName, selectionName(chord.source), chord.label));
        co_return true;
    }
    // A clipboard manager that took the selection over after the chord answered the target itself.
    if (!clipboard_.owns(chord.source))
        co_return deliveredThroughNewOwner(chord, frontName);
    warn(QStringLiteral("[Orvane] Paste not confirmed: nothing fetched %1 within %2ms of %3")
             .arg(selectionName(chord.source))
             .arg(kClipboardFetchLimit.count())
             .arg(chord.label));
    co_return false;
}

bool PasteSimulator::deliveredThroughNewOwner(const PasteChord &chord, const QString &frontName)
{
    // The target's fetch now goes to the new owner, out of our sight. When that owner read our text
    // before taking the selection over, the chord pastes that same text.
    if (!clipboard_.ownerFetchedOurText(chord.source)) {
        warn(QStringLiteral("[Orvane] Paste not confirmed: another program owns %1")
                 .arg(selectionName(chord.source)));
        return false;
    }
    log(QStringLiteral("[Orvane] Paste delivered: %1 got %2 while a clipboard manager holds the text")
            .arg(frontName, chord.label));
    return true;
}

QCoro::Task<bool> PasteSimulator::restoreAndPaste(QStringList userTerminalClasses)
{
    const quint64 capture = captureCount_;
    co_await restore(previousApp_);
    const bool result = co_await simulatePaste(std::move(userTerminalClasses));
    forgetPreviousApp(capture);
    log(QStringLiteral("[Orvane] simulatePaste returned: %1").arg(boolText(result)));
    co_return result;
}

QCoro::Task<bool> PasteSimulator::typeText(QString text)
{
    if (text.isEmpty())
        co_return true;
    co_await waitForKeysUpAndReleaseModifiers();
    int failures = 0;
    for (const QString &cluster : graphemeClusters(text)) {
        const bool typed = co_await input_.typeText(cluster, kTypingDelayPerCharacter);
        if (!typed) {
            ++failures;
            warn(QStringLiteral("[Orvane] Failed to type character"));
        }
    }
    co_await input_.restoreCapsLock();
    if (failures > 0) {
        warn(QStringLiteral("[Orvane] typeText: %1 character(s) failed").arg(failures));
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> PasteSimulator::restoreAndType(QString text)
{
    const quint64 capture = captureCount_;
    co_await restore(previousApp_);
    const bool result = co_await typeText(std::move(text));
    forgetPreviousApp(capture);
    co_return result;
}

bool PasteSimulator::hasAccessibilityPermission()
{
    // X11 has no per-application trust: any client may send input. Without an X session (Wayland)
    // nothing we send reaches other applications.
    const bool trusted = input_.isAvailable();
    log(QStringLiteral("[Orvane] Accessibility trusted: %1").arg(boolText(trusted)));
    return trusted;
}

void PasteSimulator::forgetPreviousApp(quint64 usedCapture)
{
    if (captureCount_ == usedCapture)
        previousApp_.reset();
}

void PasteSimulator::log(const QString &line)
{
    log_->info(line);
}

void PasteSimulator::warn(const QString &line)
{
    log_->warning(line);
}

} // namespace orvane
