/*
 * Builds the tab's cards once, in the constructor, and from then on only writes state into the
 * widgets that depend on it. What the user does goes out to the settings notifier or the autostart
 * entry; changes of the settings and of the hotkeys come back through onStateChanged listeners,
 * which update the language box, the microphone card and the error line under the hotkeys. The
 * build methods store the widgets these listeners write to, so they have to run before the first
 * showState. Starting at login has no listener: its toggle is read from the autostart entry when
 * built and again after a failed change.
 */
#include "features/settings/ui/general_settings_tab.h"

#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/hotkeys/ui/compositor_bindings_section.h"
#include "features/hotkeys/ui/hotkey_recorder.h"
#include "features/settings/data/recognition_language.h"
#include "features/settings/state/settings_providers.h"
#include "features/settings/ui/microphone_card.h"
#include "features/settings/ui/mode_hotkey_row.h"
#include "services/autostart/autostart_provider.h"
#include "services/hotkey/hotkey_providers.h"
#include "ui/controls/app_card.h"
#include "ui/controls/app_divider.h"
#include "ui/controls/app_drop_down.h"
#include "ui/controls/app_snackbar.h"
#include "ui/controls/app_toggle.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/page_stack.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

GeneralSettingsTab::GeneralSettingsTab(ProviderContainer &container, const AppPages &pages, QWidget *parent)
    : SettingsTabPage(parent)
    , settings_(container.read(settingsProvider))
    , autostart_(container.read(autostartEntryProvider))
    , logger_(container.read(loggerProvider))
    , hotkeys_(container.read(hotkeyProvider))
{
    addSection(appText(AppText::hotkeys), buildHotkeys(container));
    // On Wayland the compositor sees the keys; it is told which commands they run.
    if (container.read(platformComponentsProvider).wayland.isWayland())
        addSection(appText(AppText::compositorBindings),
                   new AppCard(new CompositorBindingsSection(container)));
    addSection(appText(AppText::customDictionary),
               buildPageLink(AppIcon::book, AppText::customDictionary, AppText::customDictionaryDescription,
                             pages.dictionary));
    addSection(
        appText(AppText::snippets),
        buildPageLink(AppIcon::snippet, AppText::snippets, AppText::snippetsDescription, pages.snippets));
    addSection(appText(AppText::language), new AppCard(buildLanguage()));
    microphone_ = new MicrophoneCard(settings_);
    addSection(appText(AppText::microphone), new AppCard(microphone_));
    addSection(appText(AppText::startup), new AppCard(buildStartAtLogin()));

    // Both updates are guarded by a comparison because showing the microphones empties and refills
    // their drop-down; a new language alone leaves that list untouched.
    settings_->onStateChanged(this, [this](const SettingsState &previous, const SettingsState &next) {
        if (previous.language != next.language)
            showState(next);
        if (previous.availableMics != next.availableMics || previous.selectedMicId != next.selectedMicId
            || previous.isLoadingMics != next.isLoadingMics)
            microphone_->showState(next);
    });
    // The listener above reports changes only, so the state already held is shown once by hand.
    // Without this the language box would stand on its first entry, which Qt selects by itself
    // when items are added to an empty box.
    showState(settings_->state());
    microphone_->showState(settings_->state());
}

// Puts one row for each dictation mode in a single card with the error line below them. The rows
// only record: saving a combination is wired up here through settings_, while a refusal arrives
// separately, as the error in the state of hotkeys_.
QWidget *GeneralSettingsTab::buildHotkeys(ProviderContainer &container)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const DictationMode mode : kAllDictationModes) {
        // Testing for the first mode puts dividers between rows only: three modes would get two,
        // with none at the top edge.
        if (mode != kAllDictationModes.front())
            column->addWidget(new AppDivider);
        auto *row = new ModeHotkeyRow(container, mode);
        // The mode is captured by value, since the loop variable is gone by the time a combination
        // is recorded.
        connect(row->recorder(), &HotkeyRecorder::comboRecorded, this, [this, mode](HotkeyCombo combo) {
            detach(settings_->setHotkey(combo, mode), logger_, QStringLiteral("set a hotkey"));
        });
        column->addWidget(row);
    }
    // A combination the desktop refused is named here; the previous one stays in force.
    hotkeyError_ = new TextLabel(QString(), TextStyle::bodySmall, AppTheme::error);
    hotkeyError_->setWordWrap(true);
    column->addWidget(hotkeyError_);
    // Captures only `this`, so it can be copied into the listener and also called directly for the
    // first display. A state without an error both empties the label and hides it, and a hidden
    // widget takes no room in the column.
    const auto showError = [this](const HotkeyState &state) {
        hotkeyError_->setText(state.error.value_or(QString()));
        hotkeyError_->setVisible(state.error.has_value());
    };
    hotkeys_->onStateChanged(this,
                             [showError](const HotkeyState &, const HotkeyState &next) { showError(next); });
    showError(hotkeys_->state());
    return new AppCard(content);
}

// Makes a card that acts as one large link. The page itself is not built here: the factory is kept
// and called on each tap, so opening the tab does not pay for pages nobody visits.
QWidget *GeneralSettingsTab::buildPageLink(AppIcon icon, AppText title, AppText description,
                                           AppPages::Factory page)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new IconLabel(icon, 24, AppTheme::primary));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLabel(appText(title), TextStyle::labelLarge));
    auto *line = new TextLabel(appText(description), TextStyle::bodySmall, AppTheme::onSurface,
                               AppTheme::secondaryTextOpacity);
    line->setWordWrap(true);
    texts->addWidget(line);
    // The stretch of 1 gives the texts all spare width, which keeps the chevron at the right edge
    // and lets the description wrap.
    row->addLayout(texts, 1);
    row->addWidget(
        new IconLabel(AppIcon::chevronRight, 24, AppTheme::onSurface, AppTheme::secondaryTextOpacity));

    auto *card = new AppCard(content);
    card->setTappable(true);
    // The card is what gets tapped, while the title is a separate label inside it, so the card
    // needs a name of its own for screen readers.
    card->setAccessibleName(appText(title));
    connect(card, &AppCard::tapped, this, [this, page = std::move(page)] { openPage(page); });
    return card;
}

// Looks for the page stack at the moment of the tap, because the tab need not be inside one yet
// while it is being constructed. With no stack, or with an empty factory, the tap does nothing;
// both are checked before the factory is called.
void GeneralSettingsTab::openPage(const AppPages::Factory &page)
{
    PageStack *stack = PageStack::of(this);
    if (!stack || !page)
        return;
    stack->push(page());
}

QWidget *GeneralSettingsTab::buildLanguage()
{
    language_ = new AppDropDown;
    language_->setAccessibleName(appText(AppText::language));
    // The code travels as item data beside the visible name; showState finds the entry by it and
    // the slot below reads it back.
    for (const RecognitionLanguage &language : recognitionLanguages())
        language_->addItem(language.name, language.code);
    // QComboBox emits activated only when the user picks an entry, so the setCurrentIndex in
    // showState does not write the setting back.
    connect(language_, &QComboBox::activated, this,
            [this](int index) { settings_->setLanguage(language_->itemData(index).toString()); });
    return language_;
}

QWidget *GeneralSettingsTab::buildStartAtLogin()
{
    startAtLogin_ = new AppToggle(appText(AppText::startAtLogin), appText(AppText::startAtLoginDescription));
    // Set before the signal is connected, so filling in the initial value cannot reach
    // changeStartAtLogin.
    startAtLogin_->setValue(autostart_->isEnabled());
    connect(startAtLogin_, &AppToggle::changed, this, &GeneralSettingsTab::changeStartAtLogin);
    return startAtLogin_;
}

// Runs after the toggle has already moved. Success leaves it where it is; failure logs the entry's
// path, corrects the toggle and tells the user.
void GeneralSettingsTab::changeStartAtLogin(bool on)
{
    if (autostart_->setEnabled(on)) {
        logger_->info(on ? QStringLiteral("Settings: Orvane now starts at login (") + autostart_->filePath()
                              + QLatin1Char(')')
                         : QStringLiteral("Settings: Orvane no longer starts at login"));
        return;
    }
    logger_->error(QStringLiteral("Settings: could not change the login autostart entry ")
                   + autostart_->filePath());
    // Asks the entry again instead of assuming the opposite of `on`, so the toggle shows what is
    // actually in force after the failed change.
    startAtLogin_->setValue(autostart_->isEnabled());
    AppSnackbar::show(this,
                      {.message = appText(AppText::autostartNotChanged), .type = AppSnackbarType::error});
}

// Needs no branch for an unknown code: findData then gives -1, which setCurrentIndex takes as
// "nothing selected".
void GeneralSettingsTab::showState(const SettingsState &state)
{
    // A stored code outside the offered list leaves the box without a selection; it is still used.
    language_->setCurrentIndex(language_->findData(state.language));
}

} // namespace orvane
