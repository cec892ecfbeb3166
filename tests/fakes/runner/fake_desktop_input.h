#pragma once

#include "desktop_input.h"
#include "fake_clipboard_fetch_monitor.h"
#include "fake_window_system.h"

#include <QSet>

#include <functional>

namespace orvane::test {

// Synthetic input that only records what it was asked to do, in `effects`, and plays the desktop's
// part: activation brings the window to the front after a set number of requests, and a chord makes
// the target fetch the clipboard when the test says the target reads it.
class FakeDesktopInput final : public DesktopInput
{
public:
    FakeDesktopInput(QStringList &effects, FakeWindowSystem &windows, FakeClipboardFetchMonitor &clipboard)
        : effects_(effects)
        , windows_(windows)
        , clipboard_(clipboard)
    {
    }

    bool isAvailable() const override { return available; }

    QCoro::Task<bool> activate(quint32 window) override
    {
        effects_ << QStringLiteral("activate %1").arg(window);
        if (++activations_ >= activationsUntilFront && activationsUntilFront > 0) {
            for (const WindowInfo &info : windows_.stacking) {
                if (info.id == window)
                    windows_.active = info;
            }
        }
        co_return true;
    }

    QCoro::Task<bool> nonModifierKeyHeld() override
    {
        const bool held = keyHeldChecks > 0;
        if (held)
            --keyHeldChecks;
        effects_ << (held ? QStringLiteral("key held") : QStringLiteral("keys up"));
        co_return held;
    }

    QCoro::Task<QStringList> releaseHeldModifiers() override
    {
        if (!heldModifiers.isEmpty())
            effects_ << QStringLiteral("release ") + heldModifiers.join(QLatin1Char(','));
        co_return std::exchange(heldModifiers, {});
    }

    QCoro::Task<> restoreCapsLock() override
    {
        effects_ << QStringLiteral("restore caps lock");
        co_return;
    }

    QCoro::Task<bool> sendChord(QString chord) override
    {
        effects_ << QStringLiteral("chord ") + chord;
        if (targetReadsClipboard)
            clipboard_.fetch();
        if (onChord)
            onChord();
        co_return chordSends;
    }

    QCoro::Task<bool> typeText(QString text, std::chrono::milliseconds perCharacter) override
    {
        effects_ << QStringLiteral("type %1 (%2 units, %3ms)")
                        .arg(text)
                        .arg(text.size())
                        .arg(perCharacter.count());
        co_return !failingText.contains(text);
    }

    bool available = true;
    // Activation requests until the requested window is in front; 0: it never comes.
    int activationsUntilFront = 1;
    // How many key checks still find a key down.
    int keyHeldChecks = 0;
    QStringList heldModifiers;
    bool targetReadsClipboard = true;
    // Runs as the chord is sent, after the target's fetch: what other programs do at that moment.
    std::function<void()> onChord;
    bool chordSends = true;
    QSet<QString> failingText;

private:
    QStringList &effects_;
    FakeWindowSystem &windows_;
    FakeClipboardFetchMonitor &clipboard_;
    int activations_ = 0;
};

} // namespace orvane::test
