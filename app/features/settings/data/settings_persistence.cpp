#include "features/settings/data/settings_persistence.h"

#include "core/errors/caught_error.h"
#include "core/providers/core_providers.h"
#include "features/settings/state/settings_providers.h"

namespace orvane {

SettingsPersistence::SettingsPersistence(ProviderContainer &container)
    : container_(container)
{
}

void SettingsPersistence::load()
{
    AiToggles toggles = kDefaultAiToggles;
    QString instructions;
    QString language = kDefaultLanguage;
    try {
        const auto store = container_.read(preferenceStoreProvider);
        toggles = {
            store->getBool(kRemoveFillersKey).value_or(kDefaultAiToggles.removeFillers),
            store->getBool(kFixGrammarKey).value_or(kDefaultAiToggles.fixGrammar),
            store->getBool(kRestructureKey).value_or(kDefaultAiToggles.restructure),
            store->getBool(kFormatForContextKey).value_or(kDefaultAiToggles.formatForContext),
        };
        instructions = store->getText(kCustomInstructionsKey).value_or(QString());
        language = store->getText(kLanguageKey).value_or(kDefaultLanguage);
    } catch (...) {
        // Start with the defaults rather than not at all; the stored values stay untouched until the
        // user changes a setting.
        container_.read(loggerProvider)
            ->warning(QStringLiteral("Settings: could not load the stored settings; using the defaults"),
                      CaughtError::current().text);
        container_.set(aiTogglesProvider, kDefaultAiToggles);
        container_.set(customInstructionsProvider, QString());
        container_.set(sttLanguageProvider, kDefaultLanguage);
        return;
    }
    container_.set(aiTogglesProvider, toggles);
    if (!instructions.isEmpty())
        container_.set(customInstructionsProvider, instructions);
    container_.set(sttLanguageProvider, language);
}

void SettingsPersistence::saveToggles(const AiToggles &toggles)
{
    const auto store = container_.read(preferenceStoreProvider);
    store->setBool(kRemoveFillersKey, toggles.removeFillers);
    store->setBool(kFixGrammarKey, toggles.fixGrammar);
    store->setBool(kRestructureKey, toggles.restructure);
    store->setBool(kFormatForContextKey, toggles.formatForContext);
}

void SettingsPersistence::saveCustomInstructions(const QString &text)
{
    container_.read(preferenceStoreProvider)->setText(kCustomInstructionsKey, text);
}

void SettingsPersistence::saveLanguage(const QString &code)
{
    container_.read(preferenceStoreProvider)->setText(kLanguageKey, code);
}

} // namespace orvane
