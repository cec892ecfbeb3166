#include "ui/controls/clamped_label.h"

#include <QTextLayout>

namespace orvane {

ClampedLabel::ClampedLabel(TextStyle style, int maxLines, QRgb colour, double opacity, QWidget *parent)
    : QLabel(parent)
    , maxLines_(maxLines)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(AppTypography::font(style));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, AppTheme::withOpacity(colour, opacity));
    setPalette(colours);
}

void ClampedLabel::setFullText(const QString &text)
{
    if (text == fullText_ && !QLabel::text().isNull())
        return;
    fullText_ = text;
    setAccessibleName(text);
    refresh();
}

void ClampedLabel::setMaxLines(int maxLines)
{
    if (maxLines == maxLines_)
        return;
    maxLines_ = maxLines;
    refresh();
}

void ClampedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void ClampedLabel::refresh()
{
    const QString shown = clamped();
    if (shown != QLabel::text())
        setText(shown);
}

QString ClampedLabel::clamped() const
{
    const int width = contentsRect().width();
    if (maxLines_ == kUnlimited || width <= 0 || fullText_.isEmpty())
        return fullText_;
    QTextLayout layout(fullText_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    int lastStart = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (++lines == maxLines_) {
            lastStart = line.textStart();
            // Only a line after this one means the text goes on.
            if (!layout.createLine().isValid()) {
                layout.endLayout();
                return fullText_;
            }
            break;
        }
    }
    layout.endLayout();
    if (lines < maxLines_)
        return fullText_;
    // The kept lines as they wrapped, then the rest squeezed onto the last one.
    const QString rest = fullText_.mid(lastStart).simplified();
    return fullText_.left(lastStart) + fontMetrics().elidedText(rest, Qt::ElideRight, width);
}

} // namespace orvane
