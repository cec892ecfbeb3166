/*
 * Describes a dictation's path from two independent inputs: whether AI is on, and which engines
 * are available. Each setter stores its values and has showPath rebuild the whole display from the
 * stored fields, so the setters may be called in either order.
 */
#include "features/settings/ui/mode_indicator.h"

#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 24;
const QString kArrow = QStringLiteral(" → ");

} // namespace

ModeIndicator::ModeIndicator(QWidget *parent)
    : QWidget(parent)
    , icon_(new IconLabel(AppIcon::autoAwesome, kIconSize, AppTheme::primary))
    , title_(new TextLabel(QString(), TextStyle::labelLarge))
    , line_(new TextLabel(QString(), TextStyle::bodySmall))
    , note_(new TextLabel(appText(AppText::modeLanguageModelNotConfigured), TextStyle::bodySmall,
                          AppTheme::onSurface, AppTheme::secondaryTextOpacity))
{
    line_->setWordWrap(true);
    note_->setWordWrap(true);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(line_);
    texts->addWidget(note_);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 8);
    row->setSpacing(12);
    row->addWidget(icon_, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    // Fills the labels from the member defaults, so the widget has a title and an accessible name
    // before a setter is called.
    showPath();
}

void ModeIndicator::setAiOn(bool aiOn)
{
    aiOn_ = aiOn;
    showPath();
}

void ModeIndicator::setEngines(QString engineName, bool languageModelConfigured)
{
    engineName_ = std::move(engineName);
    languageModelConfigured_ = languageModelConfigured;
    showPath();
}

void ModeIndicator::showPath()
{
    const bool aiOn = aiOn_;
    // The model's step shows only when a model is there to take it.
    const bool throughModel = aiOn && languageModelConfigured_;
    // Colour, icon and title follow the switch alone. With AI on but no model they still say AI,
    // and the note explains why the line lacks the model's step.
    const QRgb colour = aiOn ? AppTheme::primary : AppTheme::success;
    icon_->setIcon(aiOn ? AppIcon::autoAwesome : AppIcon::bolt);
    icon_->setColour(colour);
    title_->setText(appText(aiOn ? AppText::aiEnhanced : AppText::sttOnly));
    // With an engine X and a model in use the line has four steps joined by three arrows: audio,
    // X, language model, paste. Otherwise it has three steps and two arrows.
    QStringList steps{appText(AppText::modeStepAudio), engineName_};
    if (throughModel)
        steps << appText(AppText::modeStepLanguageModel);
    steps << appText(AppText::modeStepPaste);
    line_->setText(steps.join(kArrow));
    line_->setColour(colour);
    note_->setVisible(aiOn && !languageModelConfigured_);
    // Comes last because it is put together from the texts just set on the two labels.
    setAccessibleName(title_->text() + QStringLiteral(": ") + line_->text());
}

QString ModeIndicator::title() const
{
    return title_->text();
}

QString ModeIndicator::line() const
{
    return line_->text();
}

} // namespace orvane
