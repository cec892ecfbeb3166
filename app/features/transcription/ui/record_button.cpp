/*
 * Paints a round button whose size, colour and icon follow one status. `setStatus` is where that
 * status changes: it enables or disables the button, shows or hides the spinner, renames the
 * control and asks for a repaint. Painting and hit testing both take their size from `diameter`,
 * so the clickable area matches the disc drawn.
 */
#include "features/transcription/ui/record_button.h"

#include "ui/controls/spinner.h"
#include "ui/l10n/app_localizations.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QRadialGradient>

namespace orvane {

namespace {

// Room around the largest disc for its glow, so the layout never moves when the size changes.
constexpr int kGlow = 12;
constexpr int kIconSize = 28;
constexpr int kProgressDiameter = 22;
constexpr double kGlowOpacity = 0.45;

} // namespace

QString recordActionText(AppStatus status)
{
    if (status == AppStatus::recording)
        return appText(AppText::stopRecording);
    return appText(status == AppStatus::processing ? AppText::processingLabel : AppText::startRecording);
}

RecordButton::RecordButton(QWidget *parent)
    : QAbstractButton(parent)
    , progress_(new Spinner(kProgressDiameter, 2.5, QColor::fromRgba(AppTheme::onPrimary), this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // 72 + 2 * 12 = 96 pixels each way whatever the status, so the spinner's place, (96 - 22) / 2
    // = 37, needs working out only once.
    setFixedSize(sizeHint());
    progress_->move((width() - kProgressDiameter) / 2, (height() - kProgressDiameter) / 2);
    progress_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setStatus(AppStatus::idle);
}

void RecordButton::setStatus(AppStatus status)
{
    if (status == status_)
        return;
    status_ = status;
    const bool processing = status == AppStatus::processing;
    setEnabled(!processing);
    progress_->setVisible(processing);
    const QString name = recordActionText(status);
    setAccessibleName(name);
    setToolTip(name);
    update();
}

QSize RecordButton::sizeHint() const
{
    return {kRecordingDiameter + 2 * kGlow, kRecordingDiameter + 2 * kGlow};
}

int RecordButton::diameter() const
{
    return status_ == AppStatus::recording ? kRecordingDiameter : kIdleDiameter;
}

bool RecordButton::hitButton(const QPoint &position) const
{
    // Compares the squared distance with the squared radius: 32 * 32 = 1024 normally, 36 * 36 =
    // 1296 while recording. The `QRectF` centre is exactly 48, where the integer `QRect` one would
    // give 47.
    const QPointF offset = QPointF(position) - QRectF(rect()).center();
    return offset.x() * offset.x() + offset.y() * offset.y() <= diameter() * diameter() / 4.0;
}

void RecordButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double radius = diameter() / 2.0;

    QRgb colour = AppTheme::primary;
    if (status_ == AppStatus::recording) {
        colour = AppTheme::recording;
        // The radius is 36 here, so the glow ends at 48, the widget's edge, and its first stop is
        // 36 / 48 = 0.75, the rim of the disc. The disc has to be painted afterwards, to cover the
        // middle.
        QRadialGradient glow(centre, radius + kGlow);
        glow.setColorAt(radius / (radius + kGlow), AppTheme::withOpacity(colour, kGlowOpacity));
        glow.setColorAt(1.0, AppTheme::withOpacity(colour, 0.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, radius + kGlow, radius + kGlow);
    } else if (status_ == AppStatus::processing) {
        colour = AppTheme::processing;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colour));
    painter.drawEllipse(centre, radius, radius);
    if (hasFocus()) {
        painter.setPen(QPen(AppTheme::withOpacity(AppTheme::onPrimary, 0.8), 2));
        painter.setBrush(Qt::NoBrush);
        // Drawn with a 2-pixel pen, the ring ends 4 pixels outside the disc, within the 12 kept
        // for the glow.
        painter.drawEllipse(centre, radius + 3, radius + 3);
    }
    // The spinner child occupies the centre in this status, so no icon is drawn beneath it.
    if (status_ == AppStatus::processing)
        return;

    painter.setPen(QColor::fromRgba(AppTheme::onPrimary));
    const AppIcon icon = status_ == AppStatus::recording ? AppIcon::stop : AppIcon::mic;
    painter.setFont(AppIcons::font(icon, kIconSize));
    const QRectF iconBox(centre.x() - kIconSize / 2.0, centre.y() - kIconSize / 2.0, kIconSize, kIconSize);
    painter.drawText(iconBox, Qt::AlignCenter, AppIcons::glyph(icon));
}

} // namespace orvane
