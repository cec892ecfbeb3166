/*
 * Collects the folders in search order, reads the metadata of the library files in them and
 * compares the platform names found there with the wanted ones. missingMessage asks visitPlugins
 * whether a wanted name is offered; if not, remedy turns the names into packages or, when the
 * table knows none of them, lists what is installed. Both sides of the comparison are lower-cased,
 * so the case used in QT_QPA_PLATFORM does not matter.
 */
#include "launch/platform_plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QVersionNumber>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// The interface every Qt 6 platform plugin declares in its metadata (Qt's
// QPlatformIntegrationFactoryInterface_iid, whose header is not public API).
constexpr auto kPlatformPluginInterface = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3";

// The Debian 12 package that ships each of Qt's own platform plugins.
constexpr std::pair<const char *, const char *> kPackages[] = {
    {"wayland", "qt6-wayland"},     {"wayland-egl", "qt6-wayland"}, {"xcb", "libqt6gui6"},
    {"offscreen", "libqt6gui6"},    {"minimal", "libqt6gui6"},      {"linuxfb", "libqt6gui6"},
    {"vkkhrdisplay", "libqt6gui6"}, {"eglfs", "libqt6opengl6"},     {"minimalegl", "libqt6opengl6"},
    {"vnc", "qt6-qpa-plugins"},
};

// The names in QT_QPA_PLATFORM's form, lower-cased as Qt compares them.
QStringList pluginNames(const QString &platform)
{
    QStringList names;
    // "XCB:a=b;;wayland" gives "xcb" and "wayland": arguments after the first colon are cut off,
    // and empty entries are skipped.
    for (const QString &entry : platform.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).toLower();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// The platform names a plugin file offers; none when it is not a platform plugin Qt would load.
QStringList platformNamesOf(const QString &file)
{
    // A file that is no Qt plugin yields an empty object, whose missing IID fails the comparison
    // below.
    const QJsonObject metaData = QPluginLoader(file).metaData();
    if (metaData.value(QLatin1String("IID")).toString() != QLatin1String(kPlatformPluginInterface))
        return {};
    // Qt loads plugins of its own major version built with a minor version no newer than its own.
    const int version = metaData.value(QLatin1String("version")).toInt();
    const QVersionNumber qt = QLibraryInfo::version();
    // The version is packed as 0xMMmmpp: 0x060402 is 6.4.2, so the shifts give 6 and 4. Qt 6.8
    // accepts that plugin, Qt 6.2 does not. A missing version reads as 0 and fails on the major
    // number.
    if ((version >> 16) != qt.majorVersion() || ((version >> 8) & 0xff) > qt.minorVersion())
        return {};
    QStringList names;
    const QJsonArray keys
        = metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
    for (const auto &key : keys)
        names << key.toString().toLower();
    return names;
}

QString quotedList(const QStringList &names, const QString &separator)
{
    // The quotes travel with the separator: xcb and wayland joined by " or " become 'xcb' or
    // 'wayland'.
    return QLatin1Char('\'') + names.join(QLatin1Char('\'') + separator + QLatin1Char('\''))
        + QLatin1Char('\'');
}

} // namespace

PlatformPlugins PlatformPlugins::searchedByQt(const QProcessEnvironment &environment)
{
    QStringList roots = QCoreApplication::libraryPaths();
    QStringList folders;
    const QString pluginPath = environment.value(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"));
    // With the variable set to /p and one library path /a, the order is /p, /a, /p/platforms,
    // /a/platforms; without it, just /a/platforms. The prepend has to precede the copy, or /p
    // itself would not be searched.
    if (!pluginPath.isEmpty()) {
        roots.prepend(pluginPath);
        folders = roots;
    }
    for (const QString &root : std::as_const(roots))
        folders << root + QStringLiteral("/platforms");
    return PlatformPlugins(folders);
}

PlatformPlugins::PlatformPlugins(QStringList folders)
    : folders_(std::move(folders))
{
}

std::optional<QString> PlatformPlugins::missingMessage(const GraphicalSession::QtPlatform &platform) const
{
    const QStringList wanted = pluginNames(platform.plugins);
    // One wanted name is enough, as Qt tries them in turn.
    const bool found = visitPlugins([&wanted](const QStringList &names) {
        return std::any_of(wanted.begin(), wanted.end(),
                           [&names](const QString &name) { return names.contains(name); });
    });
    if (found)
        return std::nullopt;

    const QString plugins = quotedList(wanted, QStringLiteral(" or "));
    const QString missing = platform.chosenByUser
        ? QStringLiteral("QT_QPA_PLATFORM asks for Qt's platform plugin %1, which is not installed")
              .arg(plugins)
        : QStringLiteral("Qt's platform plugin %1 is not installed").arg(plugins);
    return QStringLiteral("Orvane cannot open its window: %1; %2.").arg(missing, remedy(wanted));
}

QString PlatformPlugins::remedy(const QStringList &wanted) const
{
    QStringList packages;
    for (const QString &name : wanted) {
        // Names can share a package: "xcb" and "offscreen" both lead to libqt6gui6, which is
        // listed once.
        for (const auto &[plugin, package] : kPackages) {
            if (name == QLatin1String(plugin) && !packages.contains(QLatin1String(package)))
                packages << QLatin1String(package);
        }
    }
    if (!packages.isEmpty())
        return QStringLiteral("install the package ") + packages.join(QStringLiteral(" or "));

    // A name of no plugin Qt ships: the user picks one of those there are.
    QStringList installed;
    // Returning false keeps the visit going through every folder. The same name can turn up in
    // several of them, hence the removal of duplicates.
    visitPlugins([&installed](const QStringList &names) {
        installed << names;
        return false;
    });
    installed.sort();
    installed.removeDuplicates();
    return installed.isEmpty()
        ? QStringLiteral("none is installed")
        : QStringLiteral("installed are ") + quotedList(installed, QStringLiteral(", "));
}

bool PlatformPlugins::visitPlugins(const std::function<bool(const QStringList &names)> &visit) const
{
    for (const QString &folder : folders_) {
        // A folder that does not exist gives an empty list and is passed over.
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            // isLibrary judges by the file name alone. A library that is not a usable platform
            // plugin still reaches visit, with an empty list, so visitors must cope with one.
            if (QLibrary::isLibrary(file.fileName()) && visit(platformNamesOf(file.filePath())))
                return true;
        }
    }
    return false;
}

} // namespace orvane
