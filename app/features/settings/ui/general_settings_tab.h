#pragma once

#include "core/providers/provider_container.h"
#include "features/settings/ui/settings_tab_page.h"
#include "ui/l10n/app_text.h"
#include "ui/navigation/app_pages.h"
#include "ui/theme/app_icons.h"

#include <memory>

class QComboBox;

namespace orvane {

class AppLogger;
class AppToggle;
class HotkeyNotifier;
class TextLabel;
class AutostartEntry;
class MicrophoneCard;
class SettingsNotifier;
struct SettingsState;

// The settings page's "General" tab: each mode's hotkey (and, on Wayland, the compositor's bindings of
// them), the custom dictionary and snippets pages, the recognition language, the microphone, and
// starting at login.
class GeneralSettingsTab final : public SettingsTabPage
{
    Q_OBJECT

public:
    GeneralSettingsTab(ProviderContainer &container, const AppPages &pages, QWidget *parent = nullptr);

private:
    QWidget *buildHotkeys(ProviderContainer &container);
    QWidget *buildPageLink(AppIcon icon, AppText title, AppText description, AppPages::Factory page);
    QWidget *buildLanguage();
    QWidget *buildStartAtLogin();
    void openPage(const AppPages::Factory &page);
    void showState(const SettingsState &state);
    void changeStartAtLogin(bool on);

    std::shared_ptr<SettingsNotifier> settings_;
    std::shared_ptr<AutostartEntry> autostart_;
    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<HotkeyNotifier> hotkeys_;
    TextLabel *hotkeyError_ = nullptr;
    QComboBox *language_ = nullptr;
    MicrophoneCard *microphone_ = nullptr;
    AppToggle *startAtLogin_ = nullptr;
};

} // namespace orvane
