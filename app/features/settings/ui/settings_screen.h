#pragma once

#include "core/providers/provider_container.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/app_pages.h"

#include <memory>

class QStackedWidget;
class QTabBar;

namespace orvane {

class AiSettingsTab;
class GeneralSettingsTab;
class AccountSettingsTab;
class SettingsNotifier;

// The settings page, pushed over the main window: a back arrow and the title, then the tabs "AI",
// "General" and "Account" ("AI" first), each a scrolling list. Every control acts at once through the
// settings, hotkey and account notifiers; there is no Save. Instructions typed but not yet stored are
// stored when the page is hidden or closed.
class SettingsScreen final : public AppPage
{
    Q_OBJECT

public:
    enum class Tab { ai, general, account };

    SettingsScreen(ProviderContainer &container, const AppPages &pages, QWidget *parent = nullptr);
    ~SettingsScreen() override;

    void showTab(Tab tab);

    // Where sections built elsewhere join the tabs (recognition engine and terminals in General, the
    // language model in AI); each goes at the end of its tab, which takes ownership.
    void addGeneralSection(QWidget *section);
    void addAiSection(QWidget *section);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    std::shared_ptr<SettingsNotifier> settings_;
    QTabBar *tabs_;
    QStackedWidget *pages_;
    AiSettingsTab *ai_;
    GeneralSettingsTab *general_;
    AccountSettingsTab *account_;
};

} // namespace orvane
