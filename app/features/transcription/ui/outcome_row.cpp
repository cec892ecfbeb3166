/*
 * Shows one icon and phrase for the delivery, with a row of two export buttons beneath it. The
 * constructor builds both rows once; `setOutcome` then only swaps the icon and words and shows or
 * hides the export row. A press on either button leaves as `exportRequested`, and the saving is up
 * to whoever is connected.
 */
#include "features/transcription/ui/outcome_row.h"

#include "ui/controls/app_button.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 18;

} // namespace

OutcomeRow::OutcomeRow(QWidget *parent)
    : QWidget(parent)
    , icon_(new IconLabel(AppIcon::check, kIconSize, AppTheme::success))
    , label_(new TextLabel({}, TextStyle::bodyMedium, AppTheme::success))
    , exportLine_(new QWidget)
{
    auto *outcome = new QHBoxLayout;
    outcome->setSpacing(8);
    // Equal stretches at both ends keep the icon and words centred as a pair, whatever the length
    // of the phrase.
    outcome->addStretch(1);
    outcome->addWidget(icon_);
    outcome->addWidget(label_);
    outcome->addStretch(1);

    auto *asText = new AppButton({.label = appText(AppText::saveAsTxt),
                                  .variant = AppButtonVariant::text,
                                  .size = AppButtonSize::small});
    auto *asMarkdown = new AppButton({.label = appText(AppText::saveAsMd),
                                      .variant = AppButtonVariant::text,
                                      .size = AppButtonSize::small});
    // The flag carries the format: false for the plain-text button, true for the Markdown one.
    connect(asText, &QPushButton::clicked, this, [this] { emit exportRequested(false); });
    connect(asMarkdown, &QPushButton::clicked, this, [this] { emit exportRequested(true); });
    auto *exportRow = new QHBoxLayout(exportLine_);
    exportRow->setContentsMargins(0, 0, 0, 0);
    exportRow->addStretch(1);
    exportRow->addWidget(new TextLabel(appText(AppText::saved), TextStyle::bodySmall, AppTheme::onSurface,
                                       AppTheme::secondaryTextOpacity));
    exportRow->addWidget(asText);
    exportRow->addWidget(asMarkdown);
    exportRow->addStretch(1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addLayout(outcome);
    column->addWidget(exportLine_);
}

// `wasPasted` wins over `savedAsNote` for the icon and words, and the clipboard phrase is the
// fallback when both are false.
void OutcomeRow::setOutcome(bool wasPasted, bool savedAsNote)
{
    if (wasPasted) {
        icon_->setIcon(AppIcon::check);
        label_->setText(appText(AppText::pasted));
    } else if (savedAsNote) {
        icon_->setIcon(AppIcon::note);
        label_->setText(appText(AppText::savedAsNoteOutcome));
    } else {
        icon_->setIcon(AppIcon::copy);
        label_->setText(appText(AppText::copiedToClipboardOutcome));
    }
    // Follows `savedAsNote` alone, so (true, true) reads as pasted yet still offers the export.
    exportLine_->setVisible(savedAsNote);
}

QString OutcomeRow::text() const
{
    return label_->text();
}

} // namespace orvane
