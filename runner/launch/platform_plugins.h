#pragma once

#include "launch/graphical_session.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane {

// Qt's platform plugins on this machine, looked for where Qt itself looks, so that a start whose plugin
// is missing says what to install instead of ending in Qt's abort. A plugin is known by the metadata Qt
// reads (its interface and names) without being loaded.
class PlatformPlugins
{
public:
    // The folders Qt searches, in its order: with QT_QPA_PLATFORM_PLUGIN_PATH set, that folder and every
    // library path as they are; then the `platforms` folder of that folder and of every library path
    // (QT_PLUGIN_PATH's folders, the installation's plugin folder or qt.conf's, the program's folder).
    // Needs the application object.
    static PlatformPlugins searchedByQt(const QProcessEnvironment &environment);

    explicit PlatformPlugins(QStringList folders);

    // The sentence a start ends with when none of the plugins `platform` names is installed; nothing
    // when one is.
    std::optional<QString> missingMessage(const GraphicalSession::QtPlatform &platform) const;

private:
    // What to install for one of `wanted`, or else which plugins there are to choose from.
    QString remedy(const QStringList &wanted) const;
    // Calls `visit` with the names of each platform plugin in the folders, in Qt's order, until it
    // returns true; returns whether one did.
    bool visitPlugins(const std::function<bool(const QStringList &names)> &visit) const;

    QStringList folders_;
};

} // namespace orvane
