/*
 * Stacks a spinner, a "no microphones" row and a drop-down in one column, and lets showState
 * decide which of them is visible. A choice or a retry goes to the settings notifier, but the card
 * does not listen to it: the owner has to call showState once at the start and again whenever the
 * microphones change.
 */
#include "features/settings/ui/microphone_card.h"

#include "core/utils/detach.h"
#include "features/settings/state/settings_notifier.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_drop_down.h"
#include "ui/controls/app_loading_indicator.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

constexpr int kDeviceIconSize = 16;
// Device names can be long ("Built-in Audio Analog Stereo ..."); the box keeps to this many characters
// and cuts the rest with an ellipsis, the full name being in the entry's tooltip.
constexpr int kShownCharacters = 28;

} // namespace

// buildNoMicrophones runs in the initializer list while devices_ is still unset, so it must not
// use it.
MicrophoneCard::MicrophoneCard(std::shared_ptr<SettingsNotifier> settings, QWidget *parent)
    : QWidget(parent)
    , settings_(std::move(settings))
    , loading_(new AppLoadingIndicator)
    , none_(buildNoMicrophones())
    , devices_(new AppDropDown)
{
    devices_->setAccessibleName(appText(AppText::microphone));
    // Under this policy the minimum length alone sets the width; otherwise it would be just a
    // lower limit, and a long device name could widen the box.
    devices_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    devices_->setMinimumContentsLength(kShownCharacters);
    devices_->setIconSize(QSize(kDeviceIconSize, kDeviceIconSize));
    // Emitted for the user's choice only, so clearing and refilling the list in showState does not
    // store another microphone.
    connect(devices_, &QComboBox::activated, this,
            [this](int index) { settings_->setMic(devices_->itemData(index).toString()); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(loading_, 0, Qt::AlignLeft);
    column->addWidget(none_);
    column->addWidget(devices_);
}

QWidget *MicrophoneCard::buildNoMicrophones()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new IconLabel(AppIcon::micOff, 20, AppTheme::error));
    row->addWidget(new TextLabel(appText(AppText::noMicrophonesDetected), TextStyle::bodyMedium), 1);
    auto *retry = new AppButton(
        {.label = appText(AppText::retry), .variant = AppButtonVariant::text, .size = AppButtonSize::small});
    connect(retry, &AppButton::clicked, this, &MicrophoneCard::retry);
    row->addWidget(retry);
    return box;
}

void MicrophoneCard::retry()
{
    detach(settings_->refreshMics(), nullptr, QStringLiteral("list the microphones again"));
}

void MicrophoneCard::showState(const SettingsState &state)
{
    const bool empty = state.availableMics.isEmpty();
    // The spinner needs an empty list as well: when two devices are already known, listing them
    // again leaves the drop-down in place.
    loading_->setVisible(state.isLoadingMics && empty);
    none_->setVisible(!state.isLoadingMics && empty);
    devices_->setVisible(!empty);

    devices_->clear();
    const QIcon icon
        = AppIcons::icon(AppIcon::mic, AppTheme::withOpacity(AppTheme::onSurface, 0.7), kDeviceIconSize);
    for (const MicDevice &mic : state.availableMics) {
        devices_->addItem(icon, mic.label, mic.id);
        devices_->setItemData(devices_->count() - 1, mic.label, Qt::ToolTipRole);
    }
    // The selected id is optional, so each device's id is wrapped to compare with it. No selection
    // matches no device and ends the search at end().
    const auto found = std::ranges::find(state.availableMics, state.selectedMicId,
                                         [](const MicDevice &mic) { return std::optional(mic.id); });
    // With ids a, b, c and b selected this gives 1. The -1 has to be set explicitly, because Qt
    // has already selected the first item added to the emptied box.
    devices_->setCurrentIndex(found == state.availableMics.end() ? -1
                                                                 : int(found - state.availableMics.begin()));
}

} // namespace orvane
