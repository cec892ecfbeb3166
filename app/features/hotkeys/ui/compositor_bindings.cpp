/*
 * Chooses, by desktop, the instructions, the binding lines and whether those lines can be looked
 * up in the loaded configuration. Commands come from `DictationCommands`, the syntax for sway and
 * Hyprland from the line builders, and the sentences for other desktops from the localised texts.
 */
#include "features/hotkeys/ui/compositor_bindings.h"

#include "features/hotkeys/data/compositor_binding_lines.h"
#include "features/hotkeys/data/sway_config_bindings.h"
#include "ui/l10n/app_localizations.h"

namespace orvane {

CompositorBindings::CompositorBindings(WaylandSession::Desktop desktop, DictationCommands commands)
    : desktop_(desktop)
    , commands_(std::move(commands))
{
}

AppText CompositorBindings::instructions() const
{
    using Desktop = WaylandSession::Desktop;
    // There is no `default`, so a compiler that checks enum switches can point out a desktop added
    // later. The cases that break share the general text below.
    switch (desktop_) {
    case Desktop::sway: return AppText::compositorBindingsSway;
    case Desktop::hyprland: return AppText::compositorBindingsHyprland;
    case Desktop::gnome: return AppText::compositorBindingsGnome;
    case Desktop::none:
    case Desktop::otherWlroots:
    case Desktop::kde:
    case Desktop::other: break;
    }
    return AppText::compositorBindingsOther;
}

// The result can be empty on sway and Hyprland alone, where the key needs a keysym name; the other
// desktops use the display name.
std::optional<QStringList> CompositorBindings::lines(DictationMode mode, const HotkeyCombo &combo) const
{
    using Desktop = WaylandSession::Desktop;
    const AppLocalizations &texts = AppLocalizations::of();
    switch (desktop_) {
    case Desktop::sway: return swayHoldToTalkLines(combo, commands_.start(mode), commands_.stop());
    case Desktop::hyprland: return hyprlandHoldToTalkLines(combo, commands_.start(mode), commands_.stop());
    case Desktop::gnome: return QStringList{texts.hotkeyRuns(combo.displayName(), commands_.toggle(mode))};
    case Desktop::none:
    case Desktop::otherWlroots:
    case Desktop::kde:
    case Desktop::other: break;
    }
    return QStringList{
        texts.hotkeyPressAndReleaseRun(combo.displayName(), commands_.start(mode), commands_.stop())};
}

bool CompositorBindings::readsConfig() const
{
    return desktop_ == WaylandSession::Desktop::sway;
}

bool CompositorBindings::holds(const QString &config, const QStringList &lines) const
{
    // On other desktops the answer is false without parsing `config`.
    return readsConfig() && SwayConfigBindings(config).containsAll(lines);
}

} // namespace orvane
