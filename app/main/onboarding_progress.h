#pragma once

#include "core/storage/preference_store.h"

#include <memory>

namespace orvane {

// Whether the first-start flow has been finished, kept in the preference store. A flag that an older
// version stored under its legacy key is moved over the first time it is asked for.
class OnboardingProgress
{
public:
    explicit OnboardingProgress(std::shared_ptr<PreferenceStore> store);

    // True until completeOnboarding has been stored. Throws when the store cannot be read.
    bool shouldShowOnboarding() const;
    void completeOnboarding();

private:
    void migrateLegacyFlag() const;

    std::shared_ptr<PreferenceStore> store_;
};

} // namespace orvane
