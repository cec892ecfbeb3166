#pragma once

#include "core/models/ai_toggles.h"
#include "core/providers/provider_container.h"

#include <QString>

namespace orvane {

// Loads the stored dictation preferences into the settings cells at start-up and writes changes back,
// one preference key per value. Every call obtains the preference store afresh from the container. Calls
// are synchronous: the value is stored when a save returns, and a save throws PreferenceStoreError when
// the store cannot write (the cell keeps the value the caller set).
class SettingsPersistence
{
public:
    explicit SettingsPersistence(ProviderContainer &container);

    // Fills aiTogglesProvider, customInstructionsProvider, sttLanguageProvider and
    // showChangesBeforePastingProvider from storage; an absent key keeps its default. Never throws: when
    // anything fails the cells get their defaults and a warning is logged.
    void load();
    // Writes the four switches, in the order removeFillers, fixGrammar, restructure, formatForContext.
    void saveToggles(const AiToggles &toggles);
    void saveCustomInstructions(const QString &text);
    void saveLanguage(const QString &code);
    void saveShowChangesBeforePasting(bool on);

private:
    ProviderContainer &container_;
};

} // namespace orvane
