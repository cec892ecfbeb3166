/*
 * Two label types that differ in where their font comes from, a text style or the icon set, and
 * share one way of colouring: a copy of the label's palette with a new WindowText colour is set
 * back, leaving its other colours as they were.
 */
#include "ui/controls/text_label.h"

namespace orvane {

namespace {

void setForeground(QLabel &label, QRgb colour, double opacity)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, AppTheme::withOpacity(colour, opacity));
    label.setPalette(palette);
}

} // namespace

TextLabel::TextLabel(const QString &text, TextStyle style, QRgb colour, double opacity, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setFont(AppTypography::font(style));
    setColour(colour, opacity);
}

void TextLabel::setColour(QRgb colour, double opacity)
{
    setForeground(*this, colour, opacity);
}

IconLabel::IconLabel(AppIcon icon, int pixelSize, QRgb colour, double opacity, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFixedSize(pixelSize, pixelSize);
    setAlignment(Qt::AlignCenter);
    // Needs the fixed size set above, since setIcon takes the font size from height().
    setIcon(icon);
    setColour(colour, opacity);
}

void IconLabel::setIcon(AppIcon icon)
{
    setFont(AppIcons::font(icon, height()));
    setText(AppIcons::glyph(icon));
}

void IconLabel::setColour(QRgb colour, double opacity)
{
    setForeground(*this, colour, opacity);
}

} // namespace orvane
