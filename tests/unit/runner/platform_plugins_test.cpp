#include "launch/platform_plugins.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A plugin folder of the test's own holding links to some of Qt's installed platform plugins, and
// anything else the case puts there.
class PluginFolder
{
public:
    explicit PluginFolder(const QStringList &plugins)
    {
        const QString installed
            = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/");
        for (const QString &plugin : plugins) {
            const QString file = QStringLiteral("libq%1.so").arg(plugin);
            EXPECT_TRUE(QFile::link(installed + file, path(file))) << file.toStdString();
        }
    }

    QString path(const QString &file = {}) const { return QDir(folder_.path()).filePath(file); }

private:
    QTemporaryDir folder_;
};

TEST(PlatformPluginsTest, SaysWhatToInstallWhenNoPluginAskedForIsThere)
{
    const QString start = QStringLiteral("Orvane cannot open its window: ");
    const struct
    {
        QStringList installed;
        GraphicalSession::QtPlatform platform;
        QString message;
    } cases[] = {
        {{"xcb", "wayland-generic"}, {.plugins = "wayland"}, {}},
        {{"xcb"}, {.plugins = "xcb"}, {}},
        {{"xcb"},
         {.plugins = "wayland"},
         start + "Qt's platform plugin 'wayland' is not installed; install the package qt6-wayland."},
        // The EGL one is another plugin, not a stand-in for the generic one.
        {{"wayland-egl"},
         {.plugins = "wayland"},
         start + "Qt's platform plugin 'wayland' is not installed; install the package qt6-wayland."},
        {{},
         {.plugins = "xcb"},
         start + "Qt's platform plugin 'xcb' is not installed; install the package libqt6gui6."},
        // The user's choice: Qt tries each name in turn, with its arguments, and any case.
        {{"xcb"}, {.plugins = "wayland;xcb", .chosenByUser = true}, {}},
        {{"wayland-generic"}, {.plugins = "Wayland:nodecoration", .chosenByUser = true}, {}},
        {{},
         {.plugins = "wayland;xcb", .chosenByUser = true},
         start
             + "QT_QPA_PLATFORM asks for Qt's platform plugin 'wayland' or 'xcb', which is not installed; "
               "install the package qt6-wayland or libqt6gui6."},
        {{"xcb", "offscreen"},
         {.plugins = "cocoa", .chosenByUser = true},
         start
             + "QT_QPA_PLATFORM asks for Qt's platform plugin 'cocoa', which is not installed; installed "
               "are 'offscreen', 'xcb'."},
        {{},
         {.plugins = "cocoa", .chosenByUser = true},
         start
             + "QT_QPA_PLATFORM asks for Qt's platform plugin 'cocoa', which is not installed; none is "
               "installed."},
    };
    for (const auto &c : cases) {
        const PluginFolder folder(c.installed);
        const auto message = PlatformPlugins({folder.path()}).missingMessage(c.platform);
        EXPECT_EQ(message.value_or(QString()), c.message)
            << c.platform.plugins.toStdString() << " with " << c.installed.join(' ').toStdString();
    }
}

TEST(PlatformPluginsTest, KnowsAPluginByItsMetadataNotItsFileName)
{
    // Qt's wayland plugin under another name is found; a file with the plugin's name that is none is not.
    const PluginFolder renamed({});
    ASSERT_TRUE(QFile::link(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                                + QStringLiteral("/platforms/libqwayland-generic.so"),
                            renamed.path(QStringLiteral("libwayland-client-integration.so"))));
    const PluginFolder impostor({});
    QFile fake(impostor.path(QStringLiteral("libqwayland-generic.so")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a plugin");
    fake.close();

    const GraphicalSession::QtPlatform wayland{.plugins = QStringLiteral("wayland")};
    EXPECT_FALSE(PlatformPlugins({renamed.path()}).missingMessage(wayland));
    EXPECT_TRUE(PlatformPlugins({impostor.path()}).missingMessage(wayland));
    // Folders are searched in turn, and one that does not exist is passed over.
    EXPECT_FALSE(PlatformPlugins({impostor.path(QStringLiteral("missing")), impostor.path(), renamed.path()})
                     .missingMessage(wayland));
}

} // namespace
} // namespace orvane
