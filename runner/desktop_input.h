#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>

namespace orvane {

// The synthetic input the paste simulator sends into other applications: window activation, the paste
// chord and typed text, plus the keyboard state it must respect before sending anything. Every
// operation may take a while (the typing path waits per character), so each is awaited.
class DesktopInput
{
public:
    virtual ~DesktopInput() = default;

    // Whether this session lets us send input to other applications at all.
    virtual bool isAvailable() const = 0;

    // Asks the window manager to bring `window` to the front; false when the request could not be sent.
    virtual QCoro::Task<bool> activate(quint32 window) = 0;
    // Whether any key other than a modifier is physically down right now.
    virtual QCoro::Task<bool> nonModifierKeyHeld() = 0;
    // Releases the modifiers still held down (and a Caps Lock that is on) so they cannot bend the keys
    // sent next; returns their key names, empty when nothing was held.
    virtual QCoro::Task<QStringList> releaseHeldModifiers() = 0;
    // Turns Caps Lock back on after releaseHeldModifiers turned it off; does nothing otherwise.
    virtual QCoro::Task<> restoreCapsLock() = 0;
    // Presses and releases a chord such as "ctrl+v" in the window that has the keyboard focus.
    virtual QCoro::Task<bool> sendChord(QString chord) = 0;
    // Types `text` (one user-perceived character) into the focused window, taking at least
    // `perCharacter` for each code point it sends.
    virtual QCoro::Task<bool> typeText(QString text, std::chrono::milliseconds perCharacter) = 0;
};

} // namespace orvane
