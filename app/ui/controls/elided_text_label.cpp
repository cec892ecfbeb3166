/*
 * Wraps plain text with QTextLayout and paints the resulting lines itself. One function breaks the
 * text for a given width, and both the height calculation and the painting use it, so the height
 * asked for and the lines drawn follow the same breaks. Nothing is cached: the text is laid out
 * again for each of them.
 */
#include "ui/controls/elided_text_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace orvane {

namespace {

// Wide enough for a few words before the layout gives the label its real width.
constexpr int kPreferredWidth = 240;

} // namespace

// A limit below one is raised to one: `linesFor` waits for the line count to equal `maxLines_ -
// 1`, which a negative number would never match, leaving the text unlimited.
ElidedTextLabel::ElidedTextLabel(const QString &text, int maxLines, TextStyle style, QRgb colour,
                                 double opacity, QWidget *parent)
    : QWidget(parent)
    , text_(text)
    , maxLines_(std::max(1, maxLines))
    , colour_(AppTheme::withOpacity(colour, opacity))
{
    setFont(AppTypography::font(style));
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList ElidedTextLabel::linesFor(int width) const
{
    QString shown = text_;
    // QTextLayout breaks lines only at the Unicode line separator.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    const QFontMetrics metrics(font());
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With a limit of 2 this holds once one line is stored, so the line just created is the
        // last that may be shown.
        if (lines.size() == maxLines_ - 1) {
            QString rest = shown.mid(line.textStart());
            const bool more = layout.createLine().isValid() || rest.contains(QChar::LineSeparator);
            if (more) {
                // The last line shown carries the rest of the text, run together and elided.
                rest.replace(QChar::LineSeparator, QLatin1Char(' '));
                // `elidedText` leaves a string that fits as it is, so the ellipsis is added
                // beforehand: "a", a line break and "b", limited to one line, give "a b…" even in
                // a wide label.
                rest = rest.simplified() + QChar(0x2026);
                lines << metrics.elidedText(rest, Qt::ElideRight, width);
            } else {
                lines << rest;
            }
            break;
        }
        // The range of a wrapped line can include the separator or the space it broke at, neither
        // of which should be drawn.
        lines << shown.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    return lines;
}

QStringList ElidedTextLabel::shownLines() const
{
    return linesFor(width());
}

int ElidedTextLabel::heightForWidth(int width) const
{
    const int lines = std::max<qsizetype>(1, linesFor(width).size());
    return lines * QFontMetrics(font()).lineSpacing();
}

QSize ElidedTextLabel::sizeHint() const
{
    return {kPreferredWidth, heightForWidth(kPreferredWidth)};
}

QSize ElidedTextLabel::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).lineSpacing()};
}

void ElidedTextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(colour_);
    const QFontMetrics metrics(font());
    int top = 0;
    for (const QString &line : shownLines()) {
        painter.drawText(QRect(0, top, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        top += metrics.lineSpacing();
    }
}

} // namespace orvane
