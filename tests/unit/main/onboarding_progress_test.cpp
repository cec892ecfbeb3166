/*
 * Checks how OnboardingProgress decides on the first-start flow from two stored flags, a current
 * and a legacy one. The parameterised test seeds the store, asks once and then reads both keys
 * back to see what was moved. A separate test completes the flow through one object and asks a
 * second one.
 */
#include "main/onboarding_progress.h"

#include "core/settings/settings_registry.h"
#include "unit/features/store_test_fixture.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct StoredFlags
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char *name;
    // An empty optional means the key is not stored, which is different from a stored false.
    std::optional<bool> legacy;
    std::optional<bool> current;
    // What the first start finds, and what the store holds afterwards.
    bool showsOnboarding;
    std::optional<bool> currentAfter;
    std::optional<bool> legacyAfter;
};

class OnboardingProgressTest
    : public test::StoreTestFixture
    , public testing::WithParamInterface<StoredFlags>
{
};

TEST_P(OnboardingProgressTest, TheFirstStartReadsTheFlagAndMovesALegacyOneOver)
{
    const StoredFlags flags = GetParam();
    const auto store = openStore();
    if (flags.legacy)
        store->setBool(settings::legacyOnboardingCompleteKey, *flags.legacy);
    if (flags.current)
        store->setValue(settings::onboardingComplete, *flags.current);

    // This has to run before the two reads below, which look at what it left in the store.
    EXPECT_EQ(OnboardingProgress(store).shouldShowOnboarding(), flags.showsOnboarding);
    EXPECT_EQ(store->getBool(settings::onboardingComplete.key), flags.currentAfter);
    EXPECT_EQ(store->getBool(settings::legacyOnboardingCompleteKey), flags.legacyAfter);
}

// Only a legacy true is moved: it becomes the current flag and its old key goes. A legacy false
// still shows the flow and stays where it was.
INSTANTIATE_TEST_SUITE_P(Flags, OnboardingProgressTest,
                         testing::Values(StoredFlags{"nothingStored", {}, {}, true, {}, {}},
                                         StoredFlags{"onlyLegacyCompleted", true, {}, false, true, {}},
                                         StoredFlags{"onlyLegacyNotCompleted", false, {}, true, false, {}},
                                         // The current flag counts; the legacy one is left as it is.
                                         StoredFlags{"bothStored", true, false, true, false, true}),
                         [](const testing::TestParamInfo<StoredFlags> &info) {
                             return std::string(info.param.name);
                         });

// Runs without a parameter, so GetParam() must not be called here.
TEST_F(OnboardingProgressTest, CompletingTheFlowIsRememberedForTheNextStart)
{
    OnboardingProgress(openStore()).completeOnboarding();

    EXPECT_FALSE(OnboardingProgress(openStore()).shouldShowOnboarding());
}

} // namespace
} // namespace orvane
