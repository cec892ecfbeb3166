#include "ui/controls/clamped_label.h"

#include <QEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTextLayout>

#include <utility>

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

int ClampedLabel::heightForWidth(int width) const
{
    if (QLabel::text() != heightsText_) {
        heights_.clear();
        heightsText_ = QLabel::text();
    }
    const auto known = heights_.constFind(width);
    if (known != heights_.cend())
        return *known;
    const int height = QLabel::heightForWidth(width);
    heights_.insert(width, height);
    return height;
}

bool ClampedLabel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::ContentsRectChange: heights_.clear(); break;
    default: break;
    }
    return QLabel::event(event);
}

void ClampedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Only the width decides where the text is cut; a layout settling changes the height many times.
    if (event->size().width() != event->oldSize().width())
        refresh();
}

void ClampedLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    if (std::exchange(cutWhenShown_, false))
        refresh();
}

void ClampedLabel::refresh()
{
    // A hidden label has no width of its own yet: it is cut once it is shown, not at every size it
    // passes through while a page is built.
    if (!isVisible()) {
        cutWhenShown_ = true;
        if (QLabel::text() != fullText_)
            setText(fullText_);
        return;
    }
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
