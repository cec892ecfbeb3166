#pragma once

#include "desktop_input.h"
#include "seat_keymap.h"

#include <QMetaObject>

#include <memory>
#include <optional>
#include <vector>

struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace orvane {

class AppLogger;
class WaylandConnection;
class WaylandSeat;
class WaylandToplevels;

// Keys sent through one virtual keyboard (zwp_virtual_keyboard_v1), made once and kept for the whole run.
// It carries the seat's own keymap, so nothing is remapped while it lives or after it goes, and it is
// given that keymap again when the user switches layouts. The compositor answers a round trip after the
// keymap and after each key before the next is sent, so no key is read with a keymap not yet in place.
// The modifiers the target sees with these keys are this keyboard's own: what the user still holds on
// a real keyboard does not bend the chord, and no key of another keyboard can be seen from here.
class WaylandVirtualKeyboard final : public DesktopInput
{
public:
    // The longest a single round trip with the compositor may take before the keys count as not sent.
    static constexpr std::chrono::milliseconds kRoundTripLimit{500};

    // Makes the keyboard on the seat with the seat's keymap, or a default layout when the seat has no
    // keyboard yet; null when the compositor did not take it within `limit`. Start-up only (it blocks
    // for that bounded time). `toplevels` activates windows; null when the compositor lists none.
    static std::unique_ptr<WaylandVirtualKeyboard>
    create(WaylandConnection &connection, WaylandSeat &seat, zwp_virtual_keyboard_manager_v1 *manager,
           WaylandToplevels *toplevels, std::shared_ptr<AppLogger> log, std::chrono::milliseconds limit);
    ~WaylandVirtualKeyboard() override;

    bool isAvailable() const override;
    QCoro::Task<bool> activate(quint32 window) override;
    QCoro::Task<bool> nonModifierKeyHeld() override;
    QCoro::Task<QStringList> releaseHeldModifiers() override;
    QCoro::Task<> restoreCapsLock() override;
    QCoro::Task<bool> sendChord(QString chord) override;
    QCoro::Task<bool> typeText(QString text, std::chrono::milliseconds perCharacter) override;

    // Puts the chord's modifiers down, then its key, and leaves them down, as a hand holding a hotkey
    // does; false when the keymap has no key for it or the compositor did not answer.
    QCoro::Task<bool> press(QString chord);
    // Lets the chord's key go, then its modifiers.
    QCoro::Task<bool> release(QString chord);

private:
    // A chord as keys of the current keymap.
    struct Chord
    {
        std::vector<SeatKeymap::ModifierKey> modifiers{};
        SeatKeymap::KeyStroke key{};
    };

    std::optional<Chord> parse(const QString &chord);
    WaylandVirtualKeyboard(WaylandConnection &connection, WaylandSeat &seat,
                           zwp_virtual_keyboard_v1 *keyboard, WaylandToplevels *toplevels,
                           std::shared_ptr<AppLogger> log);

    // Hands the compositor `keymap` when it is not the one it has; false when that failed.
    bool upload(const SeatKeymap &keymap);
    // The keymap to read keys with now: the seat's, else the default layout.
    const SeatKeymap *currentKeymap();
    // Uploads the seat's keymap when it changed since, and waits for the compositor to take it.
    QCoro::Task<bool> keymapInPlace();
    void sendKey(quint32 evdevCode, bool pressed);
    void sendModifiers(quint32 depressed, quint32 group);

    WaylandConnection &connection_;
    WaylandSeat &seat_;
    zwp_virtual_keyboard_v1 *keyboard_ = nullptr;
    WaylandToplevels *toplevels_ = nullptr;
    std::shared_ptr<AppLogger> log_;
    std::optional<SeatKeymap> fallbackKeymap_;
    QMetaObject::Connection seatKeymapFollowed_;
    // The text of the keymap the compositor has for this keyboard.
    QByteArray uploadedKeymap_;
};

} // namespace orvane
