#include "features/presets/ui/presets_panel.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/presets/state/presets_providers.h"
#include "features/presets/ui/preset_chip.h"
#include "features/settings/state/settings_providers.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_dialog.h"
#include "ui/controls/app_loading_indicator.h"
#include "ui/controls/app_text_field.h"
#include "ui/controls/flow_layout.h"
#include "ui/l10n/app_localizations.h"

#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

PresetsPanel::PresetsPanel(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , presets_(container.read(presetsProvider))
    , settings_(container.read(settingsProvider))
    , logger_(container.read(loggerProvider))
    , loading_(new AppLoadingIndicator)
    , chips_(new QWidget)
    , flow_(new FlowLayout(chips_))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(loading_, 0, Qt::AlignLeft);
    column->addWidget(chips_);
    presets_->onStateChanged(this, [this](const auto &previous, const auto &next) {
        if (previous.presets != next.presets || previous.activePresetId != next.activePresetId
            || previous.isLoading != next.isLoading)
            showPresets();
    });
    showPresets();
}

void PresetsPanel::showPresets()
{
    const PresetsState &state = presets_->state();
    loading_->setVisible(state.isLoading);
    chips_->setVisible(!state.isLoading);
    while (QLayoutItem *item = flow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Preset &preset : state.presets) {
        auto *chip = new PresetChip(preset.name, state.activePresetId == preset.id, !preset.isDefault);
        connect(chip, &PresetChip::applyRequested, this,
                [this, id = preset.id] { settings_->applyPreset(id); });
        connect(chip, &PresetChip::deleteRequested, this, [this, preset] {
            detach(askToDelete(preset), logger_, QStringLiteral("ask to delete a preset"));
        });
        flow_->addWidget(chip);
    }
    auto *saveCurrent = new AppButton({.label = appText(AppText::saveCurrent),
                                       .icon = AppIcon::add,
                                       .variant = AppButtonVariant::secondary,
                                       .size = AppButtonSize::small});
    connect(saveCurrent, &AppButton::clicked, this,
            [this] { detach(askToSave(), logger_, QStringLiteral("ask for a preset name")); });
    flow_->addWidget(saveCurrent);
}

QCoro::Task<> PresetsPanel::askToSave()
{
    const QPointer<PresetsPanel> self(this);
    auto *field = new AppTextField({.hint = appText(AppText::savePresetHint), .autofocus = true});
    // The dialog and its field are gone once it answers; the name is kept as it is typed.
    auto name = std::make_shared<QString>();
    connect(field, &AppTextField::textChanged, field, [name](const QString &text) { *name = text; });
    AppDialog::Options options{.title = appText(AppText::savePreset),
                               .type = AppDialogType::confirmation,
                               .content = field,
                               .confirmLabel = appText(AppText::save)};
    const std::optional<bool> confirmed = co_await AppDialog::show(this, std::move(options));
    const QString trimmed = name->trimmed();
    if (!self || confirmed != true || trimmed.isEmpty())
        co_return;
    settings_->saveCurrentAsPreset(trimmed);
}

QCoro::Task<> PresetsPanel::askToDelete(Preset preset)
{
    const QPointer<PresetsPanel> self(this);
    AppDialog::Options options{.title = appText(AppText::deletePreset),
                               .type = AppDialogType::destructive,
                               .message = AppLocalizations::of().presetDeleteConfirm(preset.name),
                               .confirmLabel = appText(AppText::delete_)};
    const std::optional<bool> confirmed = co_await AppDialog::show(this, std::move(options));
    if (!self || confirmed != true)
        co_return;
    presets_->deletePreset(preset.id);
}

} // namespace orvane
