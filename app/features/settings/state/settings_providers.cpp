#include "features/settings/state/settings_providers.h"

#include "core/settings/settings_registry.h"

namespace orvane {

const StateProvider<QString> sttLanguageProvider{
    "sttLanguageProvider", [](ProviderRef &) { return settings::language.defaultValue; }};

const StateProvider<QString> customInstructionsProvider{
    "customInstructionsProvider", [](ProviderRef &) { return settings::customInstructions.defaultValue; }};

const StateProvider<AiToggles> aiTogglesProvider{"aiTogglesProvider",
                                                 [](ProviderRef &) { return kDefaultAiToggles; }};

const StateProvider<std::optional<QString>> selectedMicIdProvider{
    "selectedMicIdProvider", [](ProviderRef &) { return std::optional<QString>(); }};

const StateProvider<std::optional<QString>> selectedMicLabelProvider{
    "selectedMicLabelProvider", [](ProviderRef &) { return std::optional<QString>(); }};

const Provider<SettingsPersistence> settingsPersistenceProvider{
    "settingsPersistenceProvider",
    [](ProviderRef &ref) { return std::make_shared<SettingsPersistence>(ref.container()); }};

} // namespace orvane
