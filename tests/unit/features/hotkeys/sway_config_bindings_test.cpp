// Finding a hotkey's two lines in sway configurations written the many ways sway accepts them.
#include "features/hotkeys/data/sway_config_bindings.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

const QStringList kHoldToTalk{QStringLiteral("bindsym --no-repeat Mod4+Shift+a exec orvane start ai"),
                              QStringLiteral("bindsym --release Mod4+Shift+a exec orvane stop")};

struct ConfigCase
{
    const char *what;
    QString config;
    bool holds;
};

TEST(SwayConfigBindingsTest, FindsTheLinesWhicheverWayTheConfigurationWritesThem)
{
    const std::vector<ConfigCase> cases{
        {"as shown",
         "bindsym --no-repeat Mod4+Shift+a exec orvane start ai\n"
         "bindsym --release Mod4+Shift+a exec orvane stop\n",
         true},
        {"spacing, modifier order and case, Super, upper-case key",
         "  bindsym\t--no-repeat   shift+SUPER+A   exec  orvane   start ai\n"
         "BindSym --release Shift+mod4+a exec orvane stop",
         true},
        {"a variable for the modifier, the longest name first",
         "set $mod Mod1\nset $modkey Mod4\n"
         "bindsym --no-repeat $modkey+Shift+a exec orvane start ai\n"
         "bindsym --release $modkey+Shift+a exec orvane stop\n",
         true},
        {"a variable for the program",
         "set $orvane orvane\n"
         "bindsym --no-repeat Mod4+Shift+a exec $orvane start ai\n"
         "bindsym --release Mod4+Shift+a exec $orvane stop\n",
         true},
        {"flags that do not change when it fires, in another order",
         "bindsym --to-code --no-repeat --no-warn Mod4+Shift+a exec orvane start ai\n"
         "bindsym --locked --release Mod4+Shift+a exec orvane stop\n",
         true},
        {"a block, and a continued line",
         "bindsym --no-repeat Mod4+Shift+a \\\n    exec orvane start ai\n"
         "bindsym --release {\n    Mod4+Shift+a exec orvane stop\n}\n",
         true},
        {"among comments and other bindings",
         "# Orvane\nbindsym Mod4+Return exec foot\n"
         "bindsym --no-repeat Mod4+Shift+a exec orvane start ai\n\n"
         "bindsym --release Mod4+Shift+a exec orvane stop\n",
         true},
        {"commented out",
         "# bindsym --no-repeat Mod4+Shift+a exec orvane start ai\n"
         "bindsym --release Mod4+Shift+a exec orvane stop\n",
         false},
        {"only the press", "bindsym --no-repeat Mod4+Shift+a exec orvane start ai\n", false},
        {"the press repeats",
         "bindsym Mod4+Shift+a exec orvane start ai\nbindsym --release Mod4+Shift+a exec orvane stop\n",
         false},
        {"another mode",
         "bindsym --no-repeat Mod4+Shift+a exec orvane start raw\n"
         "bindsym --release Mod4+Shift+a exec orvane stop\n",
         false},
        {"another key",
         "bindsym --no-repeat Mod4+Shift+s exec orvane start ai\n"
         "bindsym --release Mod4+Shift+s exec orvane stop\n",
         false},
        {"inside a mode of its own",
         "mode \"dictate\" {\n"
         "    bindsym --no-repeat Mod4+Shift+a exec orvane start ai\n"
         "    bindsym --release Mod4+Shift+a exec orvane stop\n}\n",
         false},
        {"a variable used before it is set",
         "bindsym --no-repeat $m+Shift+a exec orvane start ai\n"
         "bindsym --release $m+Shift+a exec orvane stop\nset $m Mod4\n",
         false},
        {"empty", "", false},
    };
    for (const ConfigCase &c : cases)
        EXPECT_EQ(SwayConfigBindings(c.config).containsAll(kHoldToTalk), c.holds) << c.what;
}

} // namespace
} // namespace orvane
