/*
 * Builds the page's sections for the cleanup switches, the presets and the custom instructions,
 * and binds the first and last to the settings notifier. User input goes to the notifier, and its
 * state changes come back through showState, which sets the switches and the mode indicator. The
 * instructions field is the exception: it is filled once at construction and from then on only
 * sends its text. The indicator also depends on the engine settings, so it has subscriptions of
 * its own to those.
 */
#include "features/settings/ui/ai_settings_tab.h"

#include "features/presets/ui/presets_panel.h"
#include "features/settings/state/engine_settings_providers.h"
#include "features/settings/state/settings_providers.h"
#include "features/settings/ui/mode_indicator.h"
#include "services/llm/llm_providers.h"
#include "services/stt/stt_service_provider.h"
#include "ui/controls/app_card.h"
#include "ui/controls/app_divider.h"
#include "ui/controls/app_text_field.h"
#include "ui/controls/app_toggle.h"
#include "ui/l10n/app_localizations.h"
#include "ui/theme/app_theme.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

// One cleanup switch: its texts, the value it shows and the change it asks for.
struct CleanupSwitch
{
    AppText title;
    AppText description;
    // Pointers to members let one loop serve all the switches: this one picks the field to read
    // from AiToggles, the next one the matching optional to set in a change. The two must name the
    // same setting.
    bool AiToggles::*value;
    std::optional<bool> AiToggles::Changes::*change;
};

// The order here is the order on the page. A further cleanup switch needs just an entry in this
// table, as the loop creates, connects and records it.
const CleanupSwitch kCleanupSwitches[] = {
    {AppText::removeFillers, AppText::removeFillersDescription, &AiToggles::removeFillers,
     &AiToggles::Changes::removeFillers},
    {AppText::fixGrammar, AppText::fixGrammarDescription, &AiToggles::fixGrammar,
     &AiToggles::Changes::fixGrammar},
    {AppText::restructure, AppText::restructureDescription, &AiToggles::restructure,
     &AiToggles::Changes::restructure},
    {AppText::formatForContext, AppText::formatForContextDescription, &AiToggles::formatForContext,
     &AiToggles::Changes::formatForContext},
};

} // namespace

AiSettingsTab::AiSettingsTab(ProviderContainer &container, QWidget *parent)
    : SettingsTabPage(parent)
    , settings_(container.read(settingsProvider))
{
    addSection(appText(AppText::aiControls), buildControls(container));
    addSection(appText(AppText::presets), new PresetsPanel(container));
    addSection(appText(AppText::customInstructions), buildInstructions());
    settings_->onStateChanged(this,
                              [this](const SettingsState &, const SettingsState &next) { showState(next); });
    // Comes after the sections are built, since showState uses the indicator and switches they
    // create.
    showState(settings_->state());
    // Done here and not in showState, so that a later state change does not replace the text while
    // the user is typing.
    instructions_->setText(settings_->state().customInstructions);
}

QWidget *AiSettingsTab::buildControls(ProviderContainer &container)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    indicator_ = new ModeIndicator;
    column->addWidget(indicator_);
    // The engines can change while the page is open: both have sections on it.
    const auto showEngines = [this, &container] {
        indicator_->setEngines(*container.read(sttEngineNameProvider),
                               container.read(llmServiceProvider)->isConfigured());
    };
    container.read(recognitionSettingsProvider)
        ->onStateChanged(indicator_, [showEngines](const auto &, const auto &) { showEngines(); });
    container.read(languageModelSettingsProvider)
        ->onStateChanged(indicator_, [showEngines](const auto &, const auto &) { showEngines(); });
    // The subscriptions report later changes; this call gives the indicator its first values.
    showEngines();

    const auto addSwitch = [column](AppText title, AppText description) {
        auto *toggle = new AppToggle(appText(title), appText(description));
        column->addWidget(toggle);
        return toggle;
    };
    for (const CleanupSwitch &spec : kCleanupSwitches) {
        // Puts the punctuation row just above restructure, making the order fillers, grammar,
        // punctuation, restructure, format for context. The row is not added to switches_, so
        // showState leaves it on.
        if (spec.value == &AiToggles::restructure) {
            // Punctuation is always part of the cleanup; the switch shows it and cannot be turned off.
            AppToggle *punctuation = addSwitch(AppText::punctuation, AppText::punctuationDescription);
            punctuation->setValue(true);
            punctuation->setToggleEnabled(false);
        }
        AppToggle *toggle = addSwitch(spec.title, spec.description);
        // Sends a change with a single field set: turning grammar off gives fixGrammar = false and
        // leaves the other three absent, which is different from false. The member pointer is
        // copied into the handler, as the loop variable is gone by the time it runs.
        connect(toggle, &AppToggle::changed, this, [this, change = spec.change](bool on) {
            AiToggles::Changes changes;
            changes.*change = on;
            settings_->updateToggle(changes);
        });
        // Remembers which value belongs to the switch, for showState to read.
        switches_.append({toggle, spec.value});
    }

    column->addSpacing(8);
    column->addWidget(new AppDivider);
    column->addSpacing(8);
    // Kept apart from switches_ because its value sits directly in SettingsState and not in
    // AiToggles.
    showChanges_ = addSwitch(AppText::showChangesBeforePasting, AppText::showChangesBeforePastingDescription);
    connect(showChanges_, &AppToggle::changed, this,
            [this](bool on) { settings_->setShowChangesBeforePasting(on); });
    return new AppCard(content);
}

QWidget *AiSettingsTab::buildInstructions()
{
    instructions_ = new AppTextField({.hint = appText(AppText::customInstructionsHint),
                                      .maxLines = 3,
                                      .accessibleName = appText(AppText::customInstructions)});
    // Passes on the whole text at every change, not just when editing ends.
    connect(instructions_, &AppTextField::textChanged, this,
            [this](const QString &text) { settings_->setCustomInstructions(text); });
    return instructions_;
}

// Sets every switch from the state, not only the one that changed, so a change made elsewhere
// appears here too. The instructions text is left out on purpose.
void AiSettingsTab::showState(const SettingsState &state)
{
    indicator_->setAiOn(state.aiToggles.anyOn());
    for (const auto &[toggle, value] : switches_)
        toggle->setValue(state.aiToggles.*value);
    showChanges_->setValue(state.showChangesBeforePasting);
}

} // namespace orvane
