#include "main/onboarding_progress.h"

#include "core/settings/settings_registry.h"

namespace orvane {

OnboardingProgress::OnboardingProgress(std::shared_ptr<PreferenceStore> store)
    : store_(std::move(store))
{
}

bool OnboardingProgress::shouldShowOnboarding() const
{
    migrateLegacyFlag();
    return !store_->value(settings::onboardingComplete);
}

void OnboardingProgress::completeOnboarding()
{
    store_->setValue(settings::onboardingComplete, true);
}

void OnboardingProgress::migrateLegacyFlag() const
{
    // When both exist the current flag is the one that counts and the legacy one is left alone.
    if (!store_->contains(settings::legacyOnboardingCompleteKey)
        || store_->contains(settings::onboardingComplete.key))
        return;
    store_->setValue(settings::onboardingComplete,
                     store_->getBool(settings::legacyOnboardingCompleteKey).value_or(false));
    store_->remove(settings::legacyOnboardingCompleteKey);
}

} // namespace orvane
