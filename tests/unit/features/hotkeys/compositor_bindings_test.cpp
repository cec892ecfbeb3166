// The lines each Wayland desktop gets for the hotkeys, from the combinations a user can record.
#include "features/hotkeys/ui/compositor_bindings.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Desktop = WaylandSession::Desktop;

const HotkeyCombo kSuperShiftA{.usbHidUsage = 0x70004, .shift = true, .meta = true};
const HotkeyCombo kCtrlAltF5{.usbHidUsage = 0x7003E, .alt = true, .control = true};
const HotkeyCombo kF13{.usbHidUsage = 0x70068};
const HotkeyCombo kF19{.usbHidUsage = 0x7006E, .control = true};

struct LinesCase
{
    Desktop desktop;
    DictationMode mode;
    HotkeyCombo combo;
    std::optional<QStringList> lines;
};

TEST(CompositorBindingsTest, GivesEachDesktopTheLinesThatBindAHotkey)
{
    const std::vector<LinesCase> cases{
        {Desktop::sway, DictationMode::aiEnhanced, kSuperShiftA,
         QStringList{"bindsym --no-repeat Mod4+Shift+a exec orvane start ai",
                     "bindsym --release Mod4+Shift+a exec orvane stop"}},
        {Desktop::sway, DictationMode::raw, kCtrlAltF5,
         QStringList{"bindsym --no-repeat Ctrl+Alt+F5 exec orvane start raw",
                     "bindsym --release Ctrl+Alt+F5 exec orvane stop"}},
        {Desktop::sway, DictationMode::quickNote, HotkeyCombo::fnKey(),
         QStringList{"bindsym --no-repeat XF86Fn exec orvane start note",
                     "bindsym --release XF86Fn exec orvane stop"}},
        {Desktop::sway, DictationMode::raw, kF19, std::nullopt},
        {Desktop::hyprland, DictationMode::aiEnhanced, kSuperShiftA,
         QStringList{"bind = SUPER SHIFT, a, exec, orvane start ai",
                     "bindr = SUPER SHIFT, a, exec, orvane stop"}},
        {Desktop::hyprland, DictationMode::quickNote, kF13,
         QStringList{"bind = , XF86Tools, exec, orvane start note",
                     "bindr = , XF86Tools, exec, orvane stop"}},
        {Desktop::hyprland, DictationMode::raw, kF19, std::nullopt},
        // GNOME runs a custom shortcut on the press only: the hotkey toggles.
        {Desktop::gnome, DictationMode::aiEnhanced, kSuperShiftA,
         QStringList{"Super+Shift+A: orvane toggle ai"}},
        {Desktop::kde, DictationMode::raw, kCtrlAltF5,
         QStringList{"Ctrl+Alt+F5: press runs orvane start raw, release runs orvane stop"}},
        {Desktop::otherWlroots, DictationMode::quickNote, kSuperShiftA,
         QStringList{"Super+Shift+A: press runs orvane start note, release runs orvane stop"}},
    };
    for (const LinesCase &c : cases) {
        const CompositorBindings bindings(c.desktop, DictationCommands(QStringLiteral("orvane")));
        EXPECT_EQ(bindings.lines(c.mode, c.combo), c.lines)
            << int(c.desktop) << ' ' << c.combo.displayName().toStdString();
    }
}

TEST(CompositorBindingsTest, OnlySwaysConfigurationIsRead)
{
    const QString config = QStringLiteral("bindsym --no-repeat Mod4+Shift+a exec orvane start ai\n"
                                          "bindsym --release Mod4+Shift+a exec orvane stop\n");
    for (const Desktop desktop : {Desktop::sway, Desktop::hyprland, Desktop::gnome, Desktop::other}) {
        const CompositorBindings bindings(desktop, DictationCommands(QStringLiteral("orvane")));
        const QStringList lines = bindings.lines(DictationMode::aiEnhanced, kSuperShiftA).value();
        EXPECT_EQ(bindings.readsConfig(), desktop == Desktop::sway) << int(desktop);
        EXPECT_EQ(bindings.holds(config, lines), desktop == Desktop::sway) << int(desktop);
    }
}

} // namespace
} // namespace orvane
