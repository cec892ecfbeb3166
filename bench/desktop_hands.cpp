/*
 * Presses hotkeys and watches window focus through one of two back ends, picked by the session's
 * environment. One runs xdotool as a child process for each action; the other sends keys and reads
 * the front window over a Wayland connection. Both start the target, allow it 5 s to come up, then
 * poll the active window's title for up to 10 s, so the titles compared here must match those the
 * targets show.
 */
#include "desktop_hands.h"

#include "sway_session.h"

#include "platform/wayland/wayland_desktop.h"
#include "platform/wayland/wayland_virtual_keyboard.h"
#include "window_system.h"

#include "core/logging/stderr_logger.h"
#include "core/utils/detach.h"
#include "support/await_task.h"
#include "support/event_loop.h"

namespace orvane::bench {

namespace {

using namespace std::chrono_literals;

class X11Hands final : public DesktopHands
{
public:
    bool press(const QString &hotkey) override
    {
        // Blocks until xdotool exits. A program that cannot start or crashes yields a negative
        // code, so that also counts as a failed press.
        return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("keydown"), hotkey}) == 0;
    }

    void release(const QString &hotkey) override
    {
        // A QProcess cannot start again while it is running, so an earlier key-up is given time to
        // finish. The new one is not waited for.
        release_.waitForFinished(5000);
        release_.start(QStringLiteral("xdotool"), {QStringLiteral("keyup"), hotkey});
    }

    bool launchTarget(QProcess &process, const QString &file) override
    {
        process.start(QStringLiteral(ORVANE_PASTE_TARGET), {QStringLiteral("--out"), file});
        return process.waitForStarted(5000)
            && test::waitUntil(
                   [] {
                       // Each poll asks afresh with its own process; trimming removes the newline
                       // xdotool prints after the title.
                       QProcess name;
                       name.start(QStringLiteral("xdotool"), {"getactivewindow", "getwindowname"});
                       name.waitForFinished(5000);
                       return name.readAllStandardOutput().trimmed() == "Paste target";
                   },
                   10s);
    }

private:
    QProcess release_;
};

class SwayHands final : public DesktopHands
{
public:
    // The connection uses log_, which is declared before hands_ and is therefore already built
    // here.
    SwayHands()
        : hands_(WaylandDesktop::connect(log_, {}, -1))
    {
        // The Release program of this tree, as a sway user's binding runs the installed one.
        test::bindDictationKey(QStringLiteral("Mod4+Shift+v"), QStringLiteral(ORVANE_PROGRAM),
                               QStringLiteral("raw"));
        test::bindDictationKey(QStringLiteral("Mod4+Shift+a"), QStringLiteral(ORVANE_PROGRAM),
                               QStringLiteral("ai"));
    }

    bool press(const QString &hotkey) override
    {
        // Without a connection or a virtual keyboard the press fails at once; otherwise the task
        // is awaited to its end.
        return hands_ && hands_->keyboard() && test::awaitTask(hands_->keyboard()->press(hotkey));
    }

    void release(const QString &hotkey) override
    {
        // Handed off without waiting, so a caller timing from the release can go straight on to
        // watch for the text.
        if (hands_ && hands_->keyboard())
            detach(hands_->keyboard()->release(hotkey), log_, QStringLiteral("let the hotkey go"));
    }

    // `sh -c` takes the argument after its script as `$0`, so the quoted path needs no escaping.
    // Turning off canonical mode passes input on without waiting for a newline, and `exec` puts
    // cat in the shell's place.
    bool launchTarget(QProcess &process, const QString &file) override
    {
        // A terminal, raw input without echo: the file gets exactly what was pasted.
        process.start(QStringLiteral("foot"),
                      {QStringLiteral("--title"), QStringLiteral("Foot target"), QStringLiteral("sh"),
                       QStringLiteral("-c"), QStringLiteral("stty -icanon -echo; exec cat > \"$0\""), file});
        return hands_ && hands_->windows() && process.waitForStarted(5000)
            && test::waitUntil(
                   [&] {
                       // Having no front window just means not yet, and the polling goes on.
                       const auto front = hands_->windows()->activeWindow();
                       return front && front->title == QLatin1String("Foot target");
                   },
                   10s);
    }

private:
    std::shared_ptr<StderrLogger> log_
        = std::make_shared<StderrLogger>(StderrLogger::Shown::warningsAndErrors);
    std::unique_ptr<WaylandDesktop> hands_;
};

} // namespace

std::unique_ptr<DesktopHands> DesktopHands::forSession()
{
    // A variable that is set but empty counts as unset and selects X11.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return std::make_unique<X11Hands>();
    return std::make_unique<SwayHands>();
}

} // namespace orvane::bench
