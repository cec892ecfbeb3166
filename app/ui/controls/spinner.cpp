/*
 * Draws a three-quarter arc whose angle comes from a looping animation. Each new value only asks
 * for a repaint, and painting reads the current angle. Showing the widget starts the animation and
 * hiding it stops it.
 */
#include "ui/controls/spinner.h"

#include <QPainter>

namespace orvane {

namespace {

constexpr int kArcSpanDegrees = 270;
constexpr int kTurnMilliseconds = 1000;

} // namespace

Spinner::Spinner(int diameter, qreal strokeWidth, QColor colour, QWidget *parent)
    : QWidget(parent)
    , diameter_(diameter)
    , strokeWidth_(strokeWidth)
    , colour_(colour)
{
    setFixedSize(diameter, diameter);
    rotation_.setStartValue(0);
    rotation_.setEndValue(360);
    rotation_.setDuration(kTurnMilliseconds);
    // -1 repeats without end; 0 and 360 degrees are the same position, so the restart does not
    // show as a jump.
    rotation_.setLoopCount(-1);
    connect(&rotation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void Spinner::setColour(QColor colour)
{
    colour_ = colour;
    update();
}

QSize Spinner::sizeHint() const
{
    return {diameter_, diameter_};
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour_, strokeWidth_, Qt::SolidLine, Qt::RoundCap));
    // The pen is centred on its path, so half the stroke lies outside it. At a size of 24 with a
    // stroke of 3, the circle is 21 wide and starts at 1.5, which keeps the arc inside the widget.
    const qreal side = qMin(width(), height()) - strokeWidth_;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(circle, -rotation_.currentValue().toInt() * 16, kArcSpanDegrees * 16);
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rotation_.start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    rotation_.stop();
    QWidget::hideEvent(event);
}

} // namespace orvane
