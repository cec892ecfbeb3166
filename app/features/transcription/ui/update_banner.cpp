#include "features/transcription/ui/update_banner.h"

#include "ui/controls/app_button.h"
#include "ui/controls/app_card.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 20;
constexpr int kProgressHeight = 3;

} // namespace

UpdateBanner::UpdateBanner(QWidget *parent)
    : QWidget(parent)
    , line_(new TextLabel({}, TextStyle::bodyMedium))
    , later_(new AppButton({.label = appText(AppText::later),
                            .variant = AppButtonVariant::text,
                            .size = AppButtonSize::small}))
    , update_(new AppButton({.label = appText(AppText::update), .size = AppButtonSize::small}))
    , progress_(new QProgressBar)
    , error_(new TextLabel({}, TextStyle::bodySmall, AppTheme::error))
{
    line_->setWordWrap(true);
    error_->setWordWrap(true);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(kProgressHeight);
    progress_->setStyleSheet(
        QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 1px; }"
                       "QProgressBar::chunk { background: %2; border-radius: 1px; }")
            .arg(AppTheme::css(AppTheme::fieldFill), AppTheme::css(AppTheme::primary)));
    connect(later_, &QPushButton::clicked, this, &UpdateBanner::laterRequested);
    connect(update_, &QPushButton::clicked, this, &UpdateBanner::updateRequested);

    auto *content = new QWidget;
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new IconLabel(AppIcon::update, kIconSize, AppTheme::primary));
    row->addWidget(line_, 1);
    row->addWidget(later_);
    row->addWidget(update_);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(row);
    column->addWidget(progress_);
    column->addWidget(error_);

    auto *card = new AppCard(content);
    card->setPadding(12);
    card->setBorderColour(AppTheme::withOpacity(AppTheme::primary, 0.4));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    setState({});
}

void UpdateBanner::setState(const UpdateState &state)
{
    setVisible(state.latestRelease && !state.dismissed);
    if (!state.latestRelease)
        return;
    line_->setText(state.isDownloading
                       ? appText(AppText::downloadingUpdate)
                       : AppLocalizations::of().updateNewVersion(state.latestRelease->version));
    later_->setVisible(!state.isDownloading);
    update_->setVisible(!state.isDownloading);
    // Busy (no maximum) until the size is known; the busy look animates only while it is shown.
    progress_->setVisible(state.isDownloading);
    const bool sizeKnown = state.downloadProgress > 0.0;
    progress_->setRange(0, sizeKnown ? kProgressSteps : 0);
    if (sizeKnown)
        progress_->setValue(static_cast<int>(state.downloadProgress * kProgressSteps));
    error_->setVisible(state.downloadError.has_value());
    error_->setText(state.downloadError.value_or(QString()));
}

} // namespace orvane
