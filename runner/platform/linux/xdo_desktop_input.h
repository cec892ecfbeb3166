#pragma once

#include "desktop_input.h"

#include <QThreadPool>

#include <memory>

struct xdo;

namespace orvane {

// Synthetic input through libxdo on an X connection of its own, used only from one worker thread:
// libxdo sleeps between key events (the typing path 50 ms per character) and those sleeps must not
// stop the user interface. Its own connection also keeps XTest traffic and keymap changes apart from
// Qt's event stream.
class XdoDesktopInput final : public DesktopInput
{
public:
    // Opens the connection to the display named by DISPLAY; when that fails, every operation reports
    // failure and isAvailable is false.
    XdoDesktopInput();
    ~XdoDesktopInput() override;

    XdoDesktopInput(const XdoDesktopInput &) = delete;
    XdoDesktopInput &operator=(const XdoDesktopInput &) = delete;

    bool isAvailable() const override;
    QCoro::Task<bool> activate(quint32 window) override;
    QCoro::Task<bool> nonModifierKeyHeld() override;
    QCoro::Task<QStringList> releaseHeldModifiers() override;
    QCoro::Task<> restoreCapsLock() override;
    QCoro::Task<bool> sendChord(QString chord) override;
    QCoro::Task<bool> typeText(QString text, std::chrono::milliseconds perCharacter) override;

private:
    struct XdoDeleter
    {
        void operator()(xdo *handle) const;
    };

    QThreadPool worker_;
    std::unique_ptr<xdo, XdoDeleter> xdo_;
    // Set when releaseHeldModifiers switched Caps Lock off; restoreCapsLock switches it on again.
    bool capsLockTurnedOff_ = false;
};

} // namespace orvane
