#include "fake_global_hotkey_component.h"
#include "services/hotkey/hotkey_service.h"
#include "test_combos.h"

#include "support/await_task.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::kSuperShiftV;

const HotkeyCombo kCtrlF5{.usbHidUsage = 0x7003E, .control = true};
const HotkeyCombo kTaken{.usbHidUsage = 0x70004, .alt = true};

// While suspended no combination is grabbed, yet registering still asks the desktop, so a refusal is
// reported at once; everything comes back when the last suspension ends.
TEST(HotkeyServiceTest, ASuspensionHoldsEveryGrabBackUntilItsLastResume)
{
    test::FakeGlobalHotkeyComponent desktop;
    desktop.taken << kTaken.definition();
    HotkeyService service(&desktop);
    int pressed = 0;
    const auto count = [&pressed] { ++pressed; };
    ASSERT_TRUE(test::awaitTask(service.registerHotkey(kSuperShiftV, count, {}, "raw")));

    service.suspend();
    service.suspend();
    EXPECT_TRUE(desktop.liveDefinitions().isEmpty());
    EXPECT_TRUE(test::awaitTask(service.registerHotkey(kCtrlF5, count, {}, "aiEnhanced")));
    EXPECT_FALSE(test::awaitTask(service.registerHotkey(kTaken, count, {}, "quickNote")));
    EXPECT_TRUE(desktop.liveDefinitions().isEmpty()) << "checked with the desktop, then given back";
    test::awaitTask(service.unregister("raw"));
    service.resume();
    EXPECT_TRUE(desktop.liveDefinitions().isEmpty()) << "one suspension is still alive";

    service.resume();
    EXPECT_FALSE(service.isSuspended());
    EXPECT_EQ(desktop.liveDefinitions(), QList<HotkeyDefinition>{kCtrlF5.definition()});
    desktop.press(kCtrlF5.definition());
    EXPECT_EQ(pressed, 1);

    service.resume();
    EXPECT_FALSE(service.isSuspended()) << "an extra resume does nothing";
}

} // namespace
} // namespace orvane
