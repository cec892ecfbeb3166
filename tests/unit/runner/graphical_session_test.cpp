/*
 * Checks the decisions taken from environment variables at launch: the kind of session, the
 * compositor of a Wayland session, the Qt platform to load and whether a notice is due. Each table
 * row is a small environment built by environmentOf, so the results do not depend on the desktop
 * the tests run on.
 */
#include "launch/graphical_session.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Kind = GraphicalSession::Kind;

// Turns "NAME=value" strings into an environment that holds nothing else. The name is the part
// before the first '=' and the value is all that follows it, so a value may contain '=' itself.
// "DISPLAY=" sets the variable to an empty value, which is not the same input as leaving it out.
QProcessEnvironment environmentOf(const QStringList &assignments)
{
    QProcessEnvironment environment;
    for (const QString &assignment : assignments)
        environment.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    return environment;
}

TEST(GraphicalSessionTest, TellsTheSessionFromTheEnvironment)
{
    // The rows fix the order of precedence. WAYLAND_DISPLAY wins over DISPLAY.
    // XDG_SESSION_TYPE=wayland gives nothing by itself but turns a session with DISPLAY into a
    // Wayland one. An empty DISPLAY counts as unset.
    const struct
    {
        QStringList environment;
        Kind kind;
    } cases[] = {
        {{}, Kind::none},
        {{"DISPLAY="}, Kind::none},
        {{"XDG_SESSION_TYPE=wayland"}, Kind::none},
        {{"DISPLAY=:0"}, Kind::x11},
        {{"DISPLAY=:0", "XDG_SESSION_TYPE=x11"}, Kind::x11},
        {{"WAYLAND_DISPLAY=wayland-0"}, Kind::wayland},
        {{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}, Kind::wayland},
        {{"DISPLAY=:0", "XDG_SESSION_TYPE=wayland"}, Kind::wayland},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GraphicalSession::detect(environmentOf(c.environment)), c.kind)
            << c.environment.join(' ').toStdString();
    }
}

TEST(GraphicalSessionTest, NamesTheCompositorOfAWaylandSession)
{
    using Desktop = WaylandSession::Desktop;
    // A desktop name without a Wayland session gives none. XDG_CURRENT_DESKTOP may be a list
    // separated by colons, so "ubuntu:GNOME" still has to give gnome. A Wayland session that names
    // no desktop gives other.
    const struct
    {
        QStringList environment;
        Desktop desktop;
    } cases[] = {
        {{"DISPLAY=:0", "XDG_CURRENT_DESKTOP=GNOME"}, Desktop::none},
        {{"WAYLAND_DISPLAY=wayland-1", "SWAYSOCK=/run/user/1000/sway-ipc.sock"}, Desktop::sway},
        {{"WAYLAND_DISPLAY=wayland-1", "XDG_CURRENT_DESKTOP=sway"}, Desktop::sway},
        {{"WAYLAND_DISPLAY=wayland-1", "HYPRLAND_INSTANCE_SIGNATURE=abc"}, Desktop::hyprland},
        {{"WAYLAND_DISPLAY=wayland-0", "XDG_CURRENT_DESKTOP=ubuntu:GNOME"}, Desktop::gnome},
        {{"WAYLAND_DISPLAY=wayland-0", "XDG_CURRENT_DESKTOP=KDE"}, Desktop::kde},
        {{"WAYLAND_DISPLAY=wayland-0", "XDG_CURRENT_DESKTOP=labwc:wlroots"}, Desktop::otherWlroots},
        {{"WAYLAND_DISPLAY=wayland-0"}, Desktop::other},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GraphicalSession::waylandDesktop(environmentOf(c.environment)), c.desktop)
            << c.environment.join(' ').toStdString();
    }
}

TEST(GraphicalSessionTest, PicksXWaylandWhereThereIsOneAndTheUsersChoiceFirst)
{
    // Only a QT_QPA_PLATFORM with a value counts as the user's choice, and it is passed on
    // unchanged, list included. When it is empty, it is ignored and a DISPLAY with a value decides
    // between xcb and wayland.
    const struct
    {
        QStringList environment;
        QString plugins;
        bool chosenByUser;
    } cases[] = {
        {{"DISPLAY=:0"}, "xcb", false},
        {{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}, "xcb", false},
        {{"WAYLAND_DISPLAY=wayland-0"}, "wayland", false},
        {{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=", "QT_QPA_PLATFORM="}, "wayland", false},
        {{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland;xcb"}, "wayland;xcb", true},
    };
    for (const auto &c : cases) {
        const auto platform = GraphicalSession::qtPlatform(environmentOf(c.environment));
        EXPECT_EQ(platform.plugins, c.plugins) << c.environment.join(' ').toStdString();
        EXPECT_EQ(platform.chosenByUser, c.chosenByUser) << c.environment.join(' ').toStdString();
    }
}

// Said once at start only where the paste reaches no Wayland window: elsewhere there is nothing to warn of.
TEST(GraphicalSessionTest, WarnsOfAWaylandSessionOnlyWhereThePasteReachesNoWaylandWindow)
{
    using Desktop = WaylandSession::Desktop;
    EXPECT_EQ(GraphicalSession::waylandNotice({}), QString());
    EXPECT_EQ(GraphicalSession::waylandNotice({.desktop = Desktop::sway, .pastesIntoWaylandWindows = true}),
              QString());
    // The paste flag keeps its default here. The notice has to name the toggle command, while the
    // rest of its wording is free to change.
    const QString notice = GraphicalSession::waylandNotice({.desktop = Desktop::gnome});
    EXPECT_TRUE(notice.contains(QStringLiteral("orvane toggle"))) << notice.toStdString();
}

} // namespace
} // namespace orvane
