/*
 * Shows the raw dictation hotkey on a first-start page and lets the user record another. A
 * recorded combination goes to the hotkey notifier as a detached task, and the labels are not
 * touched at that point. They follow the notifier's state instead: refresh() reads it once during
 * construction and again on each reported change, so the combination and the error on the page
 * come from the same place.
 */
#include "features/onboarding/ui/hotkey_step.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/hotkeys/ui/hotkey_recorder.h"
#include "features/onboarding/ui/onboarding_step_layout.h"
#include "services/hotkey/hotkey_providers.h"
#include "ui/controls/app_card.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kPictureSize = 64;
constexpr int kCardIconSize = 28;

// One way of using the hotkey: an icon, a title and a short description.
AppCard *gestureCard(AppIcon icon, AppText title, AppText description)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new IconLabel(icon, kCardIconSize, AppTheme::primary));
    auto *heading = new TextLabel(appText(title), TextStyle::labelLarge);
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    layout->addWidget(heading);
    auto *text = new TextLabel(appText(description), TextStyle::bodySmall, AppTheme::onSurface,
                               AppTheme::secondaryTextOpacity);
    text->setWordWrap(true);
    layout->addWidget(text);
    // Takes the spare height, so the icon and texts stay at the top when the neighbouring card is
    // taller.
    layout->addStretch(1);
    return new AppCard(content);
}

} // namespace

HotkeyStep::HotkeyStep(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , hotkeys_(container.read(hotkeyProvider))
    , combo_(new TextLabel(QString(), TextStyle::headlineSmall, AppTheme::primary))
    , error_(new TextLabel(QString(), TextStyle::bodySmall, AppTheme::error))
{
    QVBoxLayout *below = stepColumn(*this, new IconLabel(AppIcon::keyboard, kPictureSize, AppTheme::primary),
                                    AppText::setYourHotkey, AppText::setYourHotkeyText);

    auto *gestures = new QHBoxLayout;
    gestures->setSpacing(12);
    // Both cards get stretch 1, so neither is favoured when the row grows.
    gestures->addWidget(gestureCard(AppIcon::touchApp, AppText::holdToTalk, AppText::holdToTalkText), 1);
    gestures->addWidget(
        gestureCard(AppIcon::doubleArrow, AppText::doubleTapToToggle, AppText::doubleTapToToggleText), 1);
    below->addLayout(gestures);

    auto *chosen = new QWidget;
    auto *chosenLayout = new QVBoxLayout(chosen);
    chosenLayout->setContentsMargins(0, 0, 0, 0);
    chosenLayout->setSpacing(12);
    combo_->setAlignment(Qt::AlignCenter);
    chosenLayout->addWidget(combo_);
    // The recorder, the registration below and refresh() all name DictationMode::raw; a change to
    // one has to be made in the others, or the page would show a different hotkey from the one it
    // records.
    auto *recorder = new HotkeyRecorder(container, DictationMode::raw);
    chosenLayout->addWidget(recorder);
    error_->setWordWrap(true);
    chosenLayout->addWidget(error_);
    below->addWidget(new AppCard(chosen));

    const std::shared_ptr<AppLogger> logger = container.read(loggerProvider);
    // The lambda holds its own share of the logger, because this class has no member that would
    // keep it for later recordings.
    connect(recorder, &HotkeyRecorder::comboRecorded, this, [this, logger](const HotkeyCombo &combo) {
        detach(hotkeys_->registerCombo(combo, DictationMode::raw), logger,
               QStringLiteral("register the raw dictation hotkey"));
    });
    // Both state arguments are ignored, as refresh() reads the current state itself and so also
    // serves the first fill below.
    hotkeys_->onStateChanged(this, [this](const HotkeyState &, const HotkeyState &) { refresh(); });
    refresh();
}

// Copies the notifier's state into the two labels. Without a combination for raw dictation the
// default hotkey's text is shown. Without an error the label is emptied and hidden, so it takes no
// room in the card.
void HotkeyStep::refresh()
{
    const HotkeyState &state = hotkeys_->state();
    const auto combo = state.comboFor(DictationMode::raw);
    combo_->setText(combo ? combo->displayName() : appText(AppText::defaultRawHotkey));
    error_->setText(state.error.value_or(QString()));
    error_->setVisible(state.error.has_value());
}

} // namespace orvane
