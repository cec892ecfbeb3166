/*
 * Shows lines of text in a read-only editor kept as tall as its wrapped content. Setting the lines
 * rebuilds the document with one block per line. Both that and a resize end in the same height
 * fit, because the width decides how many rows the text wraps to.
 */
#include "ui/controls/code_block.h"

#include "ui/theme/app_typography.h"

#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

namespace orvane {

namespace {

// How far a wrapped line's continuation sits in from its start, in characters.
constexpr int kContinuationIndent = 4;

} // namespace

CodeBlock::CodeBlock(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFont(AppTypography::monospace(TextStyle::bodySmall));
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CodeBlock::setLines(const QStringList &lines)
{
    clear();
    const qreal indent = kContinuationIndent * fontMetrics().horizontalAdvance(QLatin1Char(' '));
    QTextBlockFormat hanging;
    // The margin moves the whole block in and the negative indent pulls its first row back out:
    // with 8-pixel spaces the first row starts at 0 and the wrapped ones at 32.
    hanging.setLeftMargin(indent);
    hanging.setTextIndent(-indent);
    QTextCursor cursor(document());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.setBlockFormat(hanging);
        cursor.insertText(lines.at(i));
    }
    fitHeight();
}

void CodeBlock::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void CodeBlock::fitHeight()
{
    document()->setTextWidth(viewport()->width());
    // The frame and the style sheet's padding around the text.
    const int chrome = height() - viewport()->height();
    const int fitting = int(std::ceil(document()->size().height())) + chrome;
    // A new height brings another resize event and so another call of this method; skipping an
    // equal height ends that cycle.
    if (fitting != height())
        setFixedHeight(fitting);
}

} // namespace orvane
