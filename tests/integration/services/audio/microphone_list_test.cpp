// The settings page's microphone list on a real sound server: the virtual microphone of
// scripts/with-test-env, which it makes the default input, leads the list, so it is the one the page
// selects when it opens.
#include "core/providers/core_providers.h"
#include "features/settings/state/settings_providers.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(MicrophoneList, TheVirtualMicrophoneLeadsTheList)
{
    if (qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO"))
        GTEST_SKIP() << "needs the virtual microphone: run inside scripts/with-test-env";
    ProviderContainer container;
    const QList<MicDevice> devices = test::awaitTask((*container.read(micListerProvider))());
    ASSERT_FALSE(devices.isEmpty());
    EXPECT_EQ(devices.first().id, "pipemic");
    EXPECT_FALSE(devices.first().label.isEmpty());
}

} // namespace
} // namespace orvane
