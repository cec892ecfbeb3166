/*
 * Stacks an offline notice, hidden at first and toggled by `setRecognisedOffline`, above a centred
 * engine name that is fixed at construction.
 */
#include "features/transcription/ui/recognition_engine_line.h"

#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 14;

} // namespace

RecognitionEngineLine::RecognitionEngineLine(const QString &engineName, QWidget *parent)
    : QWidget(parent)
    , offline_(new QWidget)
{
    auto *engine = new TextLabel(AppLocalizations::of().speechRecognitionEngine(engineName),
                                 TextStyle::bodySmall, AppTheme::onSurface, AppTheme::secondaryTextOpacity);
    engine->setAlignment(Qt::AlignCenter);

    auto *offlineText
        = new TextLabel(appText(AppText::recognisedOffline), TextStyle::bodySmall, AppTheme::processing);
    offlineText->setWordWrap(true);
    auto *offlineRow = new QHBoxLayout(offline_);
    offlineRow->setContentsMargins(0, 0, 0, 0);
    offlineRow->setSpacing(6);
    offlineRow->addStretch(1);
    // Top alignment keeps the icon beside the first line when the text wraps.
    offlineRow->addWidget(new IconLabel(AppIcon::cloudOff, kIconSize, AppTheme::processing), 0, Qt::AlignTop);
    offlineRow->addWidget(offlineText, 0);
    offlineRow->addStretch(1);
    // An explicit hide lasts when the parent is shown; without it the notice would appear together
    // with the window.
    offline_->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(offline_);
    column->addWidget(engine);
}

void RecognitionEngineLine::setRecognisedOffline(bool recognisedOffline)
{
    offline_->setVisible(recognisedOffline);
}

bool RecognitionEngineLine::showsRecognisedOffline() const
{
    // `isHidden` reports this widget's own setting, while `isVisible` would also be false whenever
    // the window itself is not shown.
    return !offline_->isHidden();
}

} // namespace orvane
