/*
 * Paints a translucent rounded fill, then lets QLabel draw its text on top in the full colour. The
 * contents margins keep the text off the rounded ends, and the fixed size policy holds the pill at
 * its size hint.
 */
#include "ui/controls/pill_label.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/app_typography.h"

#include <QPainter>

namespace orvane {

namespace {

constexpr double kFillOpacity = 0.15;
constexpr int kHorizontalPadding = 8;
constexpr int kVerticalPadding = 2;

} // namespace

PillLabel::PillLabel(const QString &text, QRgb colour, QWidget *parent)
    : QLabel(text, parent)
    , colour_(colour)
{
    setTextFormat(Qt::PlainText);
    setFont(AppTypography::font(TextStyle::labelMedium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding, kVerticalPadding);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    setPalette(colours);
}

void PillLabel::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends this painter before QLabel opens its own, since Qt allows one
        // active painter at a time on a widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::withOpacity(colour_, kFillOpacity));
        const QRectF shape = QRectF(rect());
        painter.drawRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    }
    QLabel::paintEvent(event);
}

} // namespace orvane
