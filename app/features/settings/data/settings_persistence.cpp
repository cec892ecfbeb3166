#include "features/settings/data/settings_persistence.h"

#include "core/errors/caught_error.h"
#include "core/providers/core_providers.h"
#include "core/settings/settings_registry.h"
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
    QString language = settings::language.defaultValue;
    bool showChanges = settings::showChangesBeforePasting.defaultValue;
    try {
        const auto store = container_.read(preferenceStoreProvider);
        toggles = {
            store->value(settings::removeFillers),
            store->value(settings::fixGrammar),
            store->value(settings::restructure),
            store->value(settings::formatForContext),
        };
        instructions = store->value(settings::customInstructions);
        language = store->value(settings::language);
        showChanges = store->value(settings::showChangesBeforePasting);
    } catch (...) {
        // Start with the defaults rather than not at all; the stored values stay untouched until the
        // user changes a setting.
        container_.read(loggerProvider)
            ->warning(QStringLiteral("Settings: could not load the stored settings; using the defaults"),
                      CaughtError::current().text);
        container_.set(aiTogglesProvider, kDefaultAiToggles);
        container_.set(customInstructionsProvider, settings::customInstructions.defaultValue);
        container_.set(sttLanguageProvider, settings::language.defaultValue);
        container_.set(showChangesBeforePastingProvider, settings::showChangesBeforePasting.defaultValue);
        return;
    }
    container_.set(aiTogglesProvider, toggles);
    if (!instructions.isEmpty())
        container_.set(customInstructionsProvider, instructions);
    container_.set(sttLanguageProvider, language);
    container_.set(showChangesBeforePastingProvider, showChanges);
}

void SettingsPersistence::saveToggles(const AiToggles &toggles)
{
    const auto store = container_.read(preferenceStoreProvider);
    store->setValue(settings::removeFillers, toggles.removeFillers);
    store->setValue(settings::fixGrammar, toggles.fixGrammar);
    store->setValue(settings::restructure, toggles.restructure);
    store->setValue(settings::formatForContext, toggles.formatForContext);
}

void SettingsPersistence::saveCustomInstructions(const QString &text)
{
    container_.read(preferenceStoreProvider)->setValue(settings::customInstructions, text);
}

void SettingsPersistence::saveLanguage(const QString &code)
{
    container_.read(preferenceStoreProvider)->setValue(settings::language, code);
}

void SettingsPersistence::saveShowChangesBeforePasting(bool on)
{
    container_.read(preferenceStoreProvider)->setValue(settings::showChangesBeforePasting, on);
}

} // namespace orvane
