/*
 * Wraps a compiled xkbcommon keymap and searches it backwards, from a symbol to the key that types
 * it. Both factories make a context, compile a keymap and keep its text with one closing NUL; any
 * failed step gives nothing. Lookups start with a keysym from keysymNamed or keysymOf, which
 * strokeFor turns into a key, group and modifier mask. modifierKey uses the same search for the
 * modifier keys themselves.
 */
#include "seat_keymap.h"

#include <QStringList>

#include <xkbcommon/xkbcommon.h>

#include <array>

namespace orvane {

namespace {

std::shared_ptr<xkb_context> newContext()
{
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return nullptr;
    // The context is reference-counted by xkbcommon, so it is dropped with unref and not deleted.
    return {context, [](xkb_context *c) { xkb_context_unref(c); }};
}

// Evdev key codes are X key codes less 8, the offset both keep for historic reasons.
constexpr quint32 kEvdevOffset = 8;

} // namespace

void SeatKeymap::KeymapDeleter::operator()(xkb_keymap *keymap) const
{
    xkb_keymap_unref(keymap);
}

// Takes over the caller's reference to `keymap`. `text` must already end in its NUL byte.
SeatKeymap::SeatKeymap(std::shared_ptr<xkb_context> context, xkb_keymap *keymap, QByteArray text)
    : context_(std::move(context))
    , keymap_(keymap)
    , text_(std::move(text))
{
}

std::optional<SeatKeymap> SeatKeymap::fromText(const QByteArray &text)
{
    auto context = newContext();
    if (!context)
        return std::nullopt;
    // The compositor's text may end in NUL bytes; xkbcommon wants the length without them.
    const QByteArray source = text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
    xkb_keymap *keymap = xkb_keymap_new_from_buffer(context.get(), source.constData(), source.size(),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return std::nullopt;
    // However many NULs the input ended in, the stored text has exactly one: "abc\0\0" compiles as
    // 3 bytes and is kept as 4.
    return SeatKeymap(std::move(context), keymap, source + '\0');
}

std::optional<SeatKeymap> SeatKeymap::defaultLayout()
{
    auto context = newContext();
    if (!context)
        return std::nullopt;
    // Null names ask xkbcommon for its defaults.
    xkb_keymap *keymap = xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return std::nullopt;
    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text) {
        // No SeatKeymap owns the keymap yet, so this path must release it by hand.
        xkb_keymap_unref(keymap);
        return std::nullopt;
    }
    QByteArray bytes(text);
    // xkbcommon allocates the string with malloc and leaves it to the caller; `bytes` holds its
    // own copy.
    free(text);
    return SeatKeymap(std::move(context), keymap, bytes + '\0');
}

QString SeatKeymap::layoutNames() const
{
    QStringList names;
    for (xkb_layout_index_t group = 0; group < xkb_keymap_num_layouts(keymap_.get()); ++group) {
        if (const char *name = xkb_keymap_layout_get_name(keymap_.get(), group))
            names << QString::fromUtf8(name);
    }
    return names.isEmpty() ? QStringLiteral("unnamed") : names.join(QStringLiteral(", "));
}

// Tries every keycode, group and level and keeps the match with the lowest rank. Nothing comes
// back when no level yields exactly this one symbol.
std::optional<SeatKeymap::KeyStroke> SeatKeymap::strokeFor(quint32 symbol) const
{
    xkb_keymap *keymap = keymap_.get();
    std::optional<KeyStroke> best;
    quint32 bestRank = 0;
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap);
         ++code) {
        for (xkb_layout_index_t group = 0; group < xkb_keymap_num_layouts_for_key(keymap, code); ++group) {
            for (xkb_level_index_t level = 0; level < xkb_keymap_num_levels_for_key(keymap, code, group);
                 ++level) {
                const xkb_keysym_t *symbols = nullptr;
                const int count = xkb_keymap_key_get_syms_by_level(keymap, code, group, level, &symbols);
                // Levels that produce several symbols at once are passed over, as they would type
                // more than was asked for.
                if (count != 1 || symbols[0] != symbol)
                    continue;
                // The plainest way to type it: the first group, then the lowest level.
                const quint32 rank = group * 1000 + level;
                // Group 0 level 1 has rank 1 and beats group 1 level 0 with rank 1000. On equal
                // rank the earlier, lower keycode stays.
                if (best && rank >= bestRank)
                    continue;
                std::array<xkb_mod_mask_t, 4> masks{};
                // Several modifier combinations may select the level; up to four are fetched and
                // the first is used. A level with none listed can't be reached, so it must not
                // replace `best`.
                const std::size_t found = xkb_keymap_key_get_mods_for_level(keymap, code, group, level,
                                                                            masks.data(), masks.size());
                if (found == 0)
                    continue;
                best
                    = KeyStroke{.evdevCode = code - kEvdevOffset, .group = group, .levelModifiers = masks[0]};
                bestRank = rank;
            }
        }
    }
    return best;
}

std::optional<quint32> SeatKeymap::keysymNamed(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    xkb_keysym_t symbol = xkb_keysym_from_name(utf8.constData(), XKB_KEYSYM_NO_FLAGS);
    // The exact spelling goes first because case can matter: "V" and "v" are different keysyms.
    // "insert" has no exact match and finds Insert on the second try.
    if (symbol == XKB_KEY_NoSymbol)
        symbol = xkb_keysym_from_name(utf8.constData(), XKB_KEYSYM_CASE_INSENSITIVE);
    if (symbol == XKB_KEY_NoSymbol)
        return std::nullopt;
    return symbol;
}

quint32 SeatKeymap::keysymOf(char32_t codePoint)
{
    // A character without a keysym gives XKB_KEY_NoSymbol, not an error.
    return xkb_utf32_to_keysym(codePoint);
}

std::optional<SeatKeymap::ModifierKey> SeatKeymap::modifierKey(Modifier modifier) const
{
    struct Names
    {
        xkb_keysym_t key;
        const char *modifier;
    };
    // Pairs each modifier's left key with the name under which the keymap lists its bit; both must
    // be found below.
    const Names names = [modifier]() -> Names {
        switch (modifier) {
        case Modifier::control: return {XKB_KEY_Control_L, XKB_MOD_NAME_CTRL};
        case Modifier::shift: return {XKB_KEY_Shift_L, XKB_MOD_NAME_SHIFT};
        case Modifier::alt: return {XKB_KEY_Alt_L, XKB_MOD_NAME_ALT};
        case Modifier::super: return {XKB_KEY_Super_L, XKB_MOD_NAME_LOGO};
        }
        return {XKB_KEY_NoSymbol, ""};
    }();
    const auto stroke = strokeFor(names.key);
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_.get(), names.modifier);
    if (!stroke || index == XKB_MOD_INVALID)
        return std::nullopt;
    // The index is a bit position: a modifier at index 2 gives the mask 4.
    return ModifierKey{.evdevCode = stroke->evdevCode, .mask = 1u << index};
}

} // namespace orvane
