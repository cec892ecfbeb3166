/*
 * Builds a page from a header, a tab bar and a stack with one widget per tab, where the tab bar's
 * current index selects the widget shown. The page shares the settings notifier with the rest of
 * the app through a provider. It reports that notifier's failed saves in a snackbar and tells it
 * to flush pending saves when the page is hidden or destroyed. Sections built elsewhere are passed
 * on to the general and AI tabs.
 */
#include "features/settings/ui/settings_screen.h"

#include "features/settings/state/settings_providers.h"
#include "features/settings/ui/account_settings_tab.h"
#include "features/settings/ui/ai_settings_tab.h"
#include "features/settings/ui/general_settings_tab.h"
#include "ui/controls/app_snackbar.h"
#include "ui/l10n/app_localizations.h"
#include "ui/navigation/app_page_header.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_typography.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The selected tab's label and underline in the accent colour, the others at 60 % of the text colour.
QString tabBarStyle()
{
    // The transparent 2px border under unselected tabs reserves the room of the selected tab's
    // underline, so labels do not move when the selection changes.
    return QStringLiteral("QTabBar { background: transparent; }"
                          "QTabBar::tab { background: transparent; color: %1; padding: 10px 20px;"
                          " border: none; border-bottom: 2px solid transparent; }"
                          "QTabBar::tab:selected { color: %2; border-bottom: 2px solid %2; }"
                          "QTabBar::tab:hover:!selected { color: %3; }")
        .arg(AppTheme::css(AppTheme::onSurface, AppTheme::secondaryTextOpacity),
             AppTheme::css(AppTheme::primary), AppTheme::css(AppTheme::onSurface));
}

} // namespace

SettingsScreen::SettingsScreen(ProviderContainer &container, const AppPages &pages, QWidget *parent)
    : AppPage(parent)
    , settings_(container.read(settingsProvider))
    , tabs_(new QTabBar)
    , pages_(new QStackedWidget)
    , ai_(new AiSettingsTab(container))
    , general_(new GeneralSettingsTab(container, pages))
    , account_(new AccountSettingsTab(container))
{
    auto *header = new AppPageHeader(appText(AppText::settings));
    connect(header, &AppPageHeader::backRequested, this, &AppPage::closeRequested);

    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    tabs_->setFont(AppTypography::font(TextStyle::labelLarge));
    tabs_->setStyleSheet(tabBarStyle());
    // Tabs and pages are matched by position alone: index 1 must be the general tab here, in
    // pages_ and in the Tab enum. A new tab has to take the same place in all three.
    for (const AppText label : {AppText::tabAi, AppText::tabGeneral, AppText::tabAccount})
        tabs_->addTab(appText(label));
    pages_->addWidget(ai_);
    pages_->addWidget(general_);
    pages_->addWidget(account_);
    // The first tab and the first page become current as they are added, so both sides already
    // stand at index 0 when they are connected.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(8, 0, 8, 0);
    tabRow->addWidget(tabs_);
    tabRow->addStretch(1);
    column->addLayout(tabRow);
    column->addWidget(pages_, 1);

    connect(settings_.get(), &SettingsNotifier::saveFailed, this, [this](const QString &message) {
        AppSnackbar::show(this, {.message = message, .type = AppSnackbarType::error});
    });
}

SettingsScreen::~SettingsScreen()
{
    // A page deleted while still visible no longer reaches this class's hideEvent from the base
    // destructor, so the flush is repeated here.
    settings_->flushPendingSave();
}

void SettingsScreen::showTab(Tab tab)
{
    // Only the tab bar is moved; its currentChanged signal then switches pages_. Tab::account, for
    // example, is 2 and selects the third page.
    tabs_->setCurrentIndex(int(tab));
}

void SettingsScreen::addGeneralSection(QWidget *section)
{
    general_->addContent(section);
}

void SettingsScreen::addAiSection(QWidget *section)
{
    ai_->addContent(section);
}

void SettingsScreen::hideEvent(QHideEvent *event)
{
    // The page leaves the screen when it closes, when a page is pushed over it and when the window hides
    // or the app quits; none of these loses typed instructions.
    settings_->flushPendingSave();
    AppPage::hideEvent(event);
}

} // namespace orvane
