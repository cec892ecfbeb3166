#include "features/hotkeys/data/compositor_binding_lines.h"

#include "services/hotkey/hotkey_keysym.h"

namespace orvane {

namespace {

// The press and the release line, each a format of the keys as `spell` writes them (%1) and the
// command (%2); nothing for a key without a name.
template<typename Spell>
std::optional<QStringList> holdToTalkLines(const HotkeyCombo &combo, Spell spell, const char *pressFormat,
                                           const QString &press, const char *releaseFormat,
                                           const QString &release)
{
    const auto key = hotkeyKeysymName(combo);
    if (!key)
        return std::nullopt;
    const QString keys = spell(*key);
    return QStringList{QLatin1String(pressFormat).arg(keys, press),
                       QLatin1String(releaseFormat).arg(keys, release)};
}

} // namespace

std::optional<QStringList> swayHoldToTalkLines(const HotkeyCombo &combo, const QString &press,
                                               const QString &release)
{
    const auto spell = [&combo](const QString &key) {
        return (hotkeyModifierNames(combo, {"Mod4", "Ctrl", "Alt", "Shift"}) << key).join(QLatin1Char('+'));
    };
    return holdToTalkLines(combo, spell, "bindsym --no-repeat %1 exec %2", press,
                           "bindsym --release %1 exec %2", release);
}

std::optional<QStringList> hyprlandHoldToTalkLines(const HotkeyCombo &combo, const QString &press,
                                                   const QString &release)
{
    // No modifier is an empty first field: `bind = , F13, exec, ...`.
    const auto spell = [&combo](const QString &key) {
        return hotkeyModifierNames(combo, {"SUPER", "CTRL", "ALT", "SHIFT"}).join(QLatin1Char(' '))
            + QStringLiteral(", ") + key;
    };
    return holdToTalkLines(combo, spell, "bind = %1, exec, %2", press, "bindr = %1, exec, %2", release);
}

} // namespace orvane
