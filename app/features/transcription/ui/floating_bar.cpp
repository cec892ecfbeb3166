/*
 * Shows the dictation's status in one row of labels, repainting its own tinted frame in the status
 * colour. Content enters through setContent, which compares it with shown_ and calls a setter only
 * for the parts that differ. The live words take a longer path: setLiveText keeps a cleaned line
 * in liveLine_, and fitLiveText cuts it to the label's width, both then and whenever the label is
 * resized. The painting reads the status from shown_, so that copy must follow what the setters
 * applied.
 */
#include "features/transcription/ui/floating_bar.h"

#include "ui/controls/app_button.h"
#include "ui/controls/status_badge.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {

constexpr double kTint = 0.1;
constexpr double kOutline = 0.45;
constexpr int kIconSize = 16;

// Idle shares the error icon, but setStatus hides the bar for that status.
AppIcon statusIcon(AppStatus status)
{
    switch (status) {
    case AppStatus::recording: return AppIcon::mic;
    case AppStatus::processing: return AppIcon::hourglass;
    case AppStatus::done: return AppIcon::check;
    case AppStatus::idle:
    case AppStatus::error: return AppIcon::errorOutline;
    }
    // Each status returns above. Reaching this point is undefined behaviour, so a new status needs
    // its own case here and in statusLabel.
    Q_UNREACHABLE();
    return AppIcon::errorOutline;
}

// The success message counts for done alone; with any other status it is ignored.
QString statusLabel(AppStatus status, const std::optional<QString> &successMessage)
{
    switch (status) {
    case AppStatus::recording: return appText(AppText::recordingLabel);
    case AppStatus::processing: return appText(AppText::processingLabel);
    case AppStatus::done: return successMessage.value_or(appText(AppText::copiedToClipboard));
    case AppStatus::idle:
    case AppStatus::error: return appText(AppText::errorLabel);
    }
    Q_UNREACHABLE();
    return {};
}

QString modeLabel(DictationMode mode)
{
    switch (mode) {
    case DictationMode::raw: return appText(AppText::rawMode);
    case DictationMode::aiEnhanced: return appText(AppText::aiEnhanced);
    case DictationMode::quickNote: return appText(AppText::quickNote);
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace

FloatingBar::FloatingBar(QWidget *parent)
    : QFrame(parent)
    , dot_(new StatusBadge(/*compact=*/true))
    , icon_(new IconLabel(AppIcon::mic, kIconSize, AppTheme::recording))
    , label_(new TextLabel({}, TextStyle::labelMedium))
    , modeChip_(new TextLabel({}, TextStyle::labelMedium, AppTheme::onSurface, AppTheme::mutedTextOpacity))
    , separator_(new QFrame)
    , liveText_(new TextLabel({}, TextStyle::bodySmall, AppTheme::onSurface, AppTheme::mutedTextOpacity))
    , stop_(new AppButton({.icon = AppIcon::stop,
                           .variant = AppButtonVariant::icon,
                           .size = AppButtonSize::small,
                           .accessibleName = appText(AppText::stopRecording)}))
{
    modeChip_->setContentsMargins(8, 2, 8, 2);
    modeChip_->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px;").arg(AppTheme::css(AppTheme::onSurface, 0.08)));
    separator_->setFixedSize(1, 14);
    separator_->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::css(AppTheme::onSurface, 0.2)));
    // Up to its width where the window has room, narrower where it has not; never wider than the strip.
    liveText_->setMaximumWidth(kLiveTextWidth);
    // The label's text does not influence its width this way. Otherwise each cut would change the
    // width hint that the next cut is based on.
    liveText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label gets its width from the layout, often after the text was set, so its own resize
    // events are what trigger a new cut.
    liveText_->installEventFilter(this);
    connect(stop_, &QPushButton::clicked, this, &FloatingBar::stopRequested);

    auto *row = new QHBoxLayout(this);
    // The 6 above and the 6 below are the 12 added to the stop control's height for the minimum
    // height.
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(8);
    row->addWidget(dot_);
    row->addWidget(icon_);
    row->addWidget(label_);
    row->addWidget(modeChip_);
    row->addWidget(separator_);
    // A stretch of 200 against 1 for the spacer gives the label nearly all the spare room until it
    // reaches its maximum; the spacer takes the rest and keeps the stop control at the right edge.
    row->addWidget(liveText_, kLiveTextWidth);
    row->addStretch(1);
    row->addWidget(stop_);
    // At least as tall as the stop control, so the strip does not jump when it comes and goes.
    setMinimumHeight(stop_->sizeHint().height() + 12);

    // Matches a default Content: idle, no mode, no words. Since setContent skips equal parts, the
    // widgets have to start in the state that shown_ describes.
    modeChip_->hide();
    separator_->hide();
    liveText_->hide();
    stop_->hide();
    hide();
}

void FloatingBar::setContent(const Content &content)
{
    if (content.status != shown_.status || content.successMessage != shown_.successMessage)
        setStatus(content.status, content.successMessage);
    if (content.mode != shown_.mode)
        setMode(content.mode);
    if (content.liveText != shown_.liveText)
        setLiveText(content.liveText);
    // Stored last, because the comparisons above need the old content. The repaint asked for in
    // setStatus is only queued, so it already finds the new status here.
    shown_ = content;
}

QString FloatingBar::shownLiveText() const
{
    // Asks whether the label itself was hidden, not whether it is on screen, so the words are
    // returned even while the window is not shown.
    return liveText_->isHidden() ? QString() : liveText_->text();
}

void FloatingBar::setStatus(AppStatus status, const std::optional<QString> &successMessage)
{
    setVisible(status != AppStatus::idle);
    const QRgb colour = StatusBadge::colour(status);
    dot_->setStatus(status);
    icon_->setIcon(statusIcon(status));
    icon_->setColour(colour);
    label_->setText(statusLabel(status, successMessage));
    label_->setColour(colour);
    stop_->setVisible(status == AppStatus::recording);
    update();
}

void FloatingBar::setMode(std::optional<DictationMode> mode)
{
    modeChip_->setVisible(mode.has_value());
    // Without a mode the old text stays in the hidden chip.
    if (mode)
        modeChip_->setText(modeLabel(*mode));
}

void FloatingBar::setLiveText(const QString &text)
{
    // Only the end can show: a character is wider than a pixel, so the last kLiveTextWidth of them fill
    // the strip, and a long dictation costs no more than a short one.
    liveLine_ = text.right(kLiveTextWidth).simplified();
    // Tested after the whitespace is collapsed, so text made only of spaces or line breaks hides
    // the label and its separator too.
    separator_->setVisible(!liveLine_.isEmpty());
    liveText_->setVisible(!liveLine_.isEmpty());
    fitLiveText();
}

void FloatingBar::fitLiveText()
{
    // The newest words matter while speaking: the cut drops the oldest ones.
    const int width = qMin(liveText_->width(), kLiveTextWidth);
    // Cuts from the full line instead of the text on display, so words dropped in a narrow window
    // return when it widens.
    liveText_->setText(liveText_->fontMetrics().elidedText(liveLine_, Qt::ElideLeft, width));
}

bool FloatingBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == liveText_ && event->type() == QEvent::Resize)
        fitLiveText();
    // The resize is only observed; passing it on lets the label handle it as well.
    return QFrame::eventFilter(watched, event);
}

void FloatingBar::paintEvent(QPaintEvent *)
{
    const QRgb colour = StatusBadge::colour(shown_.status);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Insets the shape by half a pixel so the outline, one pixel wide, fills whole pixels: a bar
    // 300 wide has its edges at 0.5 and 299.5, and the stroke is not cut off at the border.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AppTheme::cardRadius,
                         AppTheme::cardRadius);
    painter.fillPath(shape, AppTheme::withOpacity(colour, kTint));
    painter.setPen(QPen(AppTheme::withOpacity(colour, kOutline), 1));
    painter.drawPath(shape);
}

} // namespace orvane
