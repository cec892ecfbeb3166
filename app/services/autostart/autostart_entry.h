#pragma once

#include <QString>

namespace orvane {

// Starting Orvane at login, the freedesktop way: a desktop entry in the user's autostart folder
// (~/.config/autostart/orvane.desktop) that starts the program hidden, in the tray.
class AutostartEntry
{
public:
    // `autostartDir` is the folder the session starts entries from; `program` the path to start.
    AutostartEntry(QString autostartDir, QString program);

    // The user's autostart folder: $XDG_CONFIG_HOME/autostart, by default ~/.config/autostart.
    static QString userAutostartDir();

    bool isEnabled() const;
    // Writes or removes the entry; false (with nothing half-written) when the folder refuses.
    bool setEnabled(bool enabled);

    QString filePath() const;
    // The entry's text: the program's menu entry, started with --hidden.
    QString contents() const;

private:
    QString autostartDir_;
    QString program_;
};

} // namespace orvane
