#pragma once

#include "core/models/dictation_mode.h"
#include "core/platform/wayland_session.h"
#include "features/hotkeys/data/dictation_commands.h"
#include "services/hotkey/hotkey_combo.h"
#include "ui/l10n/app_text.h"

#include <QStringList>

#include <optional>

namespace orvane {

// How a user of one Wayland desktop binds the dictation hotkeys in the compositor, which runs Orvane's
// commands: sway's and Hyprland's configuration lines, GNOME's custom shortcuts (they run on the press
// only, so each hotkey toggles), and on other desktops the commands to give the press and the release.
class CompositorBindings
{
public:
    CompositorBindings(WaylandSession::Desktop desktop, DictationCommands commands);

    // Where the lines go and what they do, in the user's words.
    AppText instructions() const;
    // What binds `combo` to `mode`: configuration lines, or lines that say which command each key runs.
    // Nothing when this desktop has no name for the key.
    std::optional<QStringList> lines(DictationMode mode, const HotkeyCombo &combo) const;
    // Whether Orvane understands this desktop's configuration, and so can tell whether lines are in it.
    bool readsConfig() const;
    // Whether `config`, the configuration the compositor loaded, holds all of `lines`. Only where
    // `readsConfig()`.
    bool holds(const QString &config, const QStringList &lines) const;

private:
    WaylandSession::Desktop desktop_;
    DictationCommands commands_;
};

} // namespace orvane
