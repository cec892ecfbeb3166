#include "launch/graphical_session.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Kind = GraphicalSession::Kind;

QProcessEnvironment environmentOf(const QStringList &assignments)
{
    QProcessEnvironment environment;
    for (const QString &assignment : assignments)
        environment.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    return environment;
}

TEST(GraphicalSessionTest, TellsTheSessionFromTheEnvironment)
{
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

} // namespace
} // namespace orvane
