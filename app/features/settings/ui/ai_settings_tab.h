#pragma once

#include "core/models/ai_toggles.h"
#include "core/providers/provider_container.h"
#include "features/settings/ui/settings_tab_page.h"

#include <QList>

#include <memory>

namespace orvane {

class AppTextField;
class AppToggle;
class ModeIndicator;
class SettingsNotifier;
struct SettingsState;

// The settings page's "AI" tab: the cleanup switches under the mode indicator, whether changes are
// shown before the paste, the presets, and the user's own instructions for the language model.
class AiSettingsTab final : public SettingsTabPage
{
    Q_OBJECT

public:
    explicit AiSettingsTab(ProviderContainer &container, QWidget *parent = nullptr);

private:
    QWidget *buildControls(ProviderContainer &container);
    QWidget *buildInstructions();
    void showState(const SettingsState &state);

    std::shared_ptr<SettingsNotifier> settings_;
    ModeIndicator *indicator_ = nullptr;
    // Each cleanup switch with the value it shows.
    QList<std::pair<AppToggle *, bool AiToggles::*>> switches_;
    AppToggle *showChanges_ = nullptr;
    AppTextField *instructions_ = nullptr;
};

} // namespace orvane
