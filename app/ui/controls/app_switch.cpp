#include "ui/controls/app_switch.h"

#include "ui/theme/app_theme.h"

#include <QPainter>

namespace orvane {

namespace {

constexpr QSize kTrackSize{40, 22};
constexpr int kThumbInset = 3;
constexpr int kSlideMilliseconds = 120;
constexpr double kOnTrackOpacity = 0.4;
constexpr double kOffThumbOpacity = 0.6;

} // namespace

AppSwitch::AppSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    slide_.setDuration(kSlideMilliseconds);
    slide_.setStartValue(0.0);
    slide_.setEndValue(1.0);
    connect(&slide_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize AppSwitch::sizeHint() const
{
    return kTrackSize;
}

void AppSwitch::nextCheckState()
{
    QAbstractButton::nextCheckState();
    slide_.setDirection(isChecked() ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    slide_.start();
}

bool AppSwitch::hitButton(const QPoint &position) const
{
    return rect().contains(position);
}

void AppSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF track
        = QRectF(QPointF(0, 0), QSizeF(kTrackSize)).translated(0, (height() - kTrackSize.height()) / 2.0);
    const bool on = isChecked();
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? AppTheme::withOpacity(AppTheme::primary, kOnTrackOpacity)
                        : QColor::fromRgba(AppTheme::fieldFill));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    // Where the thumb stands: 0 at the off end, 1 at the on end; in between only while sliding.
    const double position
        = slide_.state() == QAbstractAnimation::Running ? slide_.currentValue().toDouble() : (on ? 1.0 : 0.0);
    const double diameter = track.height() - 2 * kThumbInset;
    const double travel = track.width() - 2 * kThumbInset - diameter;
    const QRectF thumb(track.left() + kThumbInset + travel * position, track.top() + kThumbInset, diameter,
                       diameter);
    painter.setBrush(on ? QColor::fromRgba(AppTheme::primary)
                        : AppTheme::withOpacity(AppTheme::onSurface, kOffThumbOpacity));
    painter.drawEllipse(thumb);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppTheme::withOpacity(AppTheme::primary, 0.7), 1));
        painter.drawRoundedRect(track.adjusted(-1.5, -1.5, 1.5, 1.5), track.height() / 2 + 1.5,
                                track.height() / 2 + 1.5);
    }
}

} // namespace orvane
