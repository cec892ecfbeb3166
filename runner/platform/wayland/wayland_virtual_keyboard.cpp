/*
 * Turns chords and text into key events of a virtual keyboard on the compositor's seat. Before
 * pressing or typing, keymapInPlace() makes sure the compositor has the keymap that the key codes
 * will be looked up in; parse() or strokeFor() then finds the keys, and sendKey() and
 * sendModifiers() send them. A round trip after each stage shows that the compositor has handled
 * it before the next one starts. sendChord() is press() followed by release(), which can also be
 * called apart to hold a key down.
 */
#include "wayland_virtual_keyboard.h"

#include "wayland_connection.h"
#include "wayland_seat.h"
#include "wayland_toplevels.h"

#include "core/logging/app_logger.h"

#include <QCoroTimer>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace orvane {

namespace {

using Modifier = SeatKeymap::Modifier;

// The chord notation the paste simulator uses ("ctrl+shift+v"): modifiers, then one key.
std::optional<Modifier> modifierNamed(const QString &name)
{
    // The names are matched exactly, in lower case; anything else gives nothing, and parse() then
    // rejects the whole chord.
    if (name == QLatin1String("ctrl"))
        return Modifier::control;
    if (name == QLatin1String("shift"))
        return Modifier::shift;
    if (name == QLatin1String("alt"))
        return Modifier::alt;
    if (name == QLatin1String("super"))
        return Modifier::super;
    return std::nullopt;
}

// Key event times are milliseconds of a clock that only goes forward; their origin does not matter.
quint32 eventTime()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the value starts again from 0 about every 49.7 days.
    return static_cast<quint32>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

std::unique_ptr<WaylandVirtualKeyboard>
WaylandVirtualKeyboard::create(WaylandConnection &connection, WaylandSeat &seat,
                               zwp_virtual_keyboard_manager_v1 *manager, WaylandToplevels *toplevels,
                               std::shared_ptr<AppLogger> log, std::chrono::milliseconds limit)
{
    // This returns before the compositor has seen the request. A refusal comes back as a protocol
    // error, which the round trip below brings to light.
    zwp_virtual_keyboard_v1 *keyboard
        = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat.seat());
    std::unique_ptr<WaylandVirtualKeyboard> created(
        new WaylandVirtualKeyboard(connection, seat, keyboard, toplevels, std::move(log)));
    const SeatKeymap *keymap = created->currentKeymap();
    // The keymap goes up before any key is sent. On failure `created` goes out of scope, and its
    // destructor destroys the keyboard object.
    if (!keymap || !created->upload(*keymap) || !connection.blockingRoundTrip(limit))
        return nullptr;
    return created;
}

WaylandVirtualKeyboard::WaylandVirtualKeyboard(WaylandConnection &connection, WaylandSeat &seat,
                                               zwp_virtual_keyboard_v1 *keyboard, WaylandToplevels *toplevels,
                                               std::shared_ptr<AppLogger> log)
    : connection_(connection)
    , seat_(seat)
    , keyboard_(keyboard)
    , toplevels_(toplevels)
    , log_(std::move(log))
{
    // Once the seat has a keyboard of its own, its keymap is the one to carry: the default layout the
    // keyboard started with is not needed any more.
    seatKeymapFollowed_
        = QObject::connect(&seat_, &WaylandSeat::keymapChanged, &seat_, [this] { fallbackKeymap_.reset(); });
}

WaylandVirtualKeyboard::~WaylandVirtualKeyboard()
{
    // The slot captures this object, but its context is the seat, which lives longer. Without the
    // disconnect, a later keymap change would call into a destroyed keyboard.
    QObject::disconnect(seatKeymapFollowed_);
    // The keyboard leaves the seat with its keymap; the user's own keyboards never had theirs changed.
    zwp_virtual_keyboard_v1_destroy(keyboard_);
    connection_.flush();
}

bool WaylandVirtualKeyboard::isAvailable() const
{
    return connection_.isAlive();
}

const SeatKeymap *WaylandVirtualKeyboard::currentKeymap()
{
    if (seat_.keymap())
        return &*seat_.keymap();
    // The default layout is built once and kept, so the message is logged once and not for each
    // key. If building it fails, the result is null and the next call tries again.
    if (!fallbackKeymap_) {
        fallbackKeymap_ = SeatKeymap::defaultLayout();
        if (fallbackKeymap_)
            log_->info(QStringLiteral("[Orvane] The seat has no keyboard yet; keys are sent with the default "
                                      "layout (%1)")
                           .arg(fallbackKeymap_->layoutNames()));
    }
    return fallbackKeymap_ ? &*fallbackKeymap_ : nullptr;
}

bool WaylandVirtualKeyboard::upload(const SeatKeymap &keymap)
{
    if (keymap.text() == uploadedKeymap_)
        return true;
    // An anonymous file in memory: the compositor gets the keymap as a descriptor, not as bytes in
    // the request. MFD_CLOEXEC keeps it out of programs started from here.
    const int fd = ::memfd_create("orvane-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray &text = keymap.text();
    // A short write counts as a failure. Nothing is sent then, and `uploadedKeymap_` keeps its old
    // value, so the next call tries again.
    const bool written = ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    if (written) {
        // The request takes a copy of the descriptor.
        zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<uint32_t>(text.size()));
        // Set as soon as the request is made; waiting for the compositor is left to create() and
        // keymapInPlace().
        uploadedKeymap_ = text;
        connection_.flush();
    }
    ::close(fd);
    return written;
}

QCoro::Task<bool> WaylandVirtualKeyboard::keymapInPlace()
{
    const SeatKeymap *keymap = currentKeymap();
    if (!keymap || !connection_.isAlive())
        co_return false;
    // The usual case: the keymap has not changed, and no round trip is spent.
    if (keymap->text() == uploadedKeymap_)
        co_return true;
    log_->info(QStringLiteral("[Orvane] The seat's keymap changed (%1); the virtual keyboard follows")
                   .arg(keymap->layoutNames()));
    if (!upload(*keymap))
        co_return false;
    co_return co_await connection_.roundTrip(kRoundTripLimit);
}

void WaylandVirtualKeyboard::sendKey(quint32 evdevCode, bool pressed)
{
    zwp_virtual_keyboard_v1_key(keyboard_, eventTime(), evdevCode,
                                pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

void WaylandVirtualKeyboard::sendModifiers(quint32 depressed, quint32 group)
{
    // Nothing latched or locked: a Caps Lock of this keyboard is never on, whatever the user's is.
    zwp_virtual_keyboard_v1_modifiers(keyboard_, depressed, 0, 0, group);
}

QCoro::Task<bool> WaylandVirtualKeyboard::activate(quint32 window)
{
    // False when there is no window list or the window has gone. True says only that the request
    // was sent.
    co_return toplevels_ && toplevels_->activate(window, seat_.seat());
}

QCoro::Task<bool> WaylandVirtualKeyboard::nonModifierKeyHeld()
{
    // A Wayland client sees no other keyboard's keys; the compositor runs a key binding's command on
    // the key's release, so the hotkey is up by the time a paste is asked for.
    co_return false;
}

QCoro::Task<QStringList> WaylandVirtualKeyboard::releaseHeldModifiers()
{
    // The target reads this keyboard's keys with this keyboard's modifiers only.
    co_return QStringList();
}

// There is nothing to restore, since sendModifiers() never sets a lock.
QCoro::Task<> WaylandVirtualKeyboard::restoreCapsLock()
{
    co_return;
}

std::optional<WaylandVirtualKeyboard::Chord> WaylandVirtualKeyboard::parse(const QString &chord)
{
    // The callers must have made sure that there is a keymap; press() and release() both do before
    // they call this.
    const SeatKeymap &keymap = *currentKeymap();
    // "ctrl+shift+v" splits into "ctrl", "shift" and "v"; takeLast() removes "v" as the key and
    // leaves the two modifiers in the order written.
    QStringList names = chord.split(u'+');
    const auto symbol = SeatKeymap::keysymNamed(names.takeLast());
    const auto key = symbol ? keymap.strokeFor(*symbol) : std::nullopt;
    if (!key) {
        log_->warning(QStringLiteral("[Orvane] The seat's keymap has no key for %1").arg(chord));
        return std::nullopt;
    }
    Chord parsed{.key = *key};
    for (const QString &name : names) {
        const auto modifier = modifierNamed(name);
        const auto modifierKey = modifier ? keymap.modifierKey(*modifier) : std::nullopt;
        // One unknown or missing modifier fails the whole chord, because the key without it would
        // mean something else to the target.
        if (!modifierKey) {
            log_->warning(
                QStringLiteral("[Orvane] The seat's keymap has no key for %1 of %2").arg(name, chord));
            return std::nullopt;
        }
        parsed.modifiers.push_back(*modifierKey);
    }
    return parsed;
}

QCoro::Task<bool> WaylandVirtualKeyboard::press(QString chord)
{
    // This comes before parse(), so the key codes are looked up after a changed keymap has been
    // handed over.
    const bool keymapReady = co_await keymapInPlace();
    const auto keys = keymapReady ? parse(chord) : std::nullopt;
    if (!keys)
        co_return false;
    quint32 depressed = 0;
    for (const SeatKeymap::ModifierKey &modifier : keys->modifiers) {
        sendKey(modifier.evdevCode, true);
        // The mask grows with each modifier: if ctrl is 4 and shift is 1, "ctrl+shift+v" sends 4,
        // then 5. The modifiers that the key's own level needs are added to what is sent but not
        // to `depressed`.
        depressed |= modifier.mask;
        sendModifiers(depressed | keys->key.levelModifiers, keys->key.group);
    }
    const bool modifiersDown = co_await connection_.roundTrip(kRoundTripLimit);
    // The modifiers may be down at this point; sendChord() calls release() in this case too.
    if (!modifiersDown)
        co_return false;
    sendKey(keys->key.evdevCode, true);
    co_return co_await connection_.roundTrip(kRoundTripLimit);
}

QCoro::Task<bool> WaylandVirtualKeyboard::release(QString chord)
{
    // parse() needs a keymap, so this is checked first.
    const auto keys = currentKeymap() ? parse(chord) : std::nullopt;
    if (!keys)
        co_return false;
    quint32 depressed = 0;
    // press() keeps no record of what it put down, so the full mask is worked out again from the
    // chord.
    for (const SeatKeymap::ModifierKey &modifier : keys->modifiers)
        depressed |= modifier.mask;
    sendKey(keys->key.evdevCode, false);
    // The result is kept for the end and not acted on here, so the modifiers are let go even when
    // this round trip fails.
    const bool keyUp = co_await connection_.roundTrip(kRoundTripLimit);
    // In reverse order of pressing: with ctrl as 4 and shift as 1, the mask goes from 5 to 4 as
    // shift goes up, then to 0 with ctrl.
    for (auto modifier = keys->modifiers.rbegin(); modifier != keys->modifiers.rend(); ++modifier) {
        sendKey(modifier->evdevCode, false);
        depressed &= ~modifier->mask;
        sendModifiers(depressed, keys->key.group);
    }
    // Also puts the layout group back to 0, which the loop leaves at the key's own group.
    sendModifiers(0, 0);
    const bool modifiersUp = co_await connection_.roundTrip(kRoundTripLimit);
    co_return keyUp &&modifiersUp;
}

QCoro::Task<bool> WaylandVirtualKeyboard::sendChord(QString chord)
{
    const bool pressed = co_await press(chord);
    // Whatever happened, nothing is left held down.
    const bool released = co_await release(chord);
    co_return pressed &&released;
}

QCoro::Task<bool> WaylandVirtualKeyboard::typeText(QString text, std::chrono::milliseconds perCharacter)
{
    const bool keymapReady = co_await keymapInPlace();
    if (!keymapReady)
        co_return false;
    const SeatKeymap &keymap = *currentKeymap();
    // Whole code points, so a character that takes two UTF-16 units is looked up once and not as
    // two halves.
    for (const char32_t codePoint : text.toUcs4()) {
        // Only what the seat's own layout types: remapping a key for one character would change the
        // user's keyboard under them.
        const auto stroke = keymap.strokeFor(SeatKeymap::keysymOf(codePoint));
        if (!stroke) {
            log_->warning(QStringLiteral("[Orvane] A character outside the seat's keymap cannot be typed"));
            // The characters before this one have already been typed; false does not mean that
            // nothing was sent.
            co_return false;
        }
        // The level's modifiers are sent as a state, with no modifier key pressed, and before the
        // key, so that the key is read at the right level.
        sendModifiers(stroke->levelModifiers, stroke->group);
        sendKey(stroke->evdevCode, true);
        const bool pressed = co_await connection_.roundTrip(kRoundTripLimit);
        sendKey(stroke->evdevCode, false);
        sendModifiers(0, 0);
        const bool released = co_await connection_.roundTrip(kRoundTripLimit);
        // Checked only after the key has been let go, so a failed press does not leave it down.
        if (!pressed || !released)
            co_return false;
        // The pause follows the last character as well.
        co_await QCoro::sleepFor(perCharacter);
    }
    co_return true;
}

} // namespace orvane
