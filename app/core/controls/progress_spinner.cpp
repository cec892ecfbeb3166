/*
 * Draws a three-quarter ring that turns clockwise while the widget is shown. rotation_ runs
 * through the degrees of a turn and each change asks for a repaint, in which paintEvent reads the
 * current angle. The show and hide events start and stop it, so a hidden spinner causes no
 * repaints.
 */
#include "core/controls/progress_spinner.h"

#include <QPainter>

namespace orvane {

namespace {

constexpr int kDiameter = 36;
constexpr int kStrokeWidth = 4;
constexpr int kArcSpanDegrees = 270;
constexpr int kTurnMilliseconds = 1000;

} // namespace

ProgressSpinner::ProgressSpinner(QWidget *parent)
    : QWidget(parent)
{
    rotation_.setStartValue(0);
    rotation_.setEndValue(360);
    rotation_.setDuration(kTurnMilliseconds);
    // Repeats until stopped. 360 and 0 degrees draw the same arc, so the wrap does not show.
    rotation_.setLoopCount(-1);
    connect(&rotation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize ProgressSpinner::sizeHint() const
{
    return {kDiameter, kDiameter};
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Highlight), kStrokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // The pen is centred on the outline, so half its width falls outside the circle. At 36 pixels
    // the side is 32 and the offset 2, and the stroke just reaches the edges.
    const int side = qMin(width(), height()) - kStrokeWidth;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(circle, -rotation_.currentValue().toInt() * 16, kArcSpanDegrees * 16);
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rotation_.start();
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    rotation_.stop();
    QWidget::hideEvent(event);
}

} // namespace orvane
