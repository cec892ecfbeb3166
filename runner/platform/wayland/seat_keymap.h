#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct xkb_context;
struct xkb_keymap;

namespace orvane {

// A keyboard layout as the seat reads keys with it, compiled by xkbcommon: which key types a symbol,
// in which group and with which modifiers, and the modifiers' bits. Keys are named by their evdev codes,
// as the virtual keyboard sends them.
class SeatKeymap
{
public:
    // A key and the state that makes it type the wanted symbol.
    struct KeyStroke
    {
        quint32 evdevCode = 0;
        quint32 group = 0;
        // The modifiers (besides any the caller adds) that select the symbol's level, Shift for "V".
        quint32 levelModifiers = 0;
    };

    // The keymap text in the xkb format, as a wl_keyboard's keymap event carries it; nothing when it does
    // not compile.
    static std::optional<SeatKeymap> fromText(const QByteArray &text);
    // The layout xkbcommon takes by default (the XKB_DEFAULT_* variables, else its built-in us layout),
    // for a seat that has no keyboard to read the layout from.
    static std::optional<SeatKeymap> defaultLayout();

    // The text to hand the compositor, ending in the NUL byte the keymap format asks for.
    const QByteArray &text() const { return text_; }
    // A short description for the log ("us" or the layout names of its groups).
    QString layoutNames() const;

    enum class Modifier { control, shift, alt, super };
    // A modifier's key (its left one) and the bit it sets in the modifier state.
    struct ModifierKey
    {
        quint32 evdevCode = 0;
        quint32 mask = 0;
    };

    // The keysym named `name` ("v", "Insert"), in any case when no exact name matches.
    static std::optional<quint32> keysymNamed(const QString &name);
    // The keysym that types the Unicode character `codePoint`.
    static quint32 keysymOf(char32_t codePoint);

    // The key that types the keysym `symbol`; the lowest group and level that have it win.
    std::optional<KeyStroke> strokeFor(quint32 symbol) const;
    // Nothing when the keymap has no key or no bit for it.
    std::optional<ModifierKey> modifierKey(Modifier modifier) const;

private:
    struct KeymapDeleter
    {
        void operator()(xkb_keymap *keymap) const;
    };

    SeatKeymap(std::shared_ptr<xkb_context> context, xkb_keymap *keymap, QByteArray text);

    std::shared_ptr<xkb_context> context_;
    std::unique_ptr<xkb_keymap, KeymapDeleter> keymap_;
    QByteArray text_;
};

} // namespace orvane
