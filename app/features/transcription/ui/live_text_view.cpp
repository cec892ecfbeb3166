#include "features/transcription/ui/live_text_view.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/app_typography.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>

namespace orvane {

namespace {

qsizetype commonPrefixLength(const QString &a, const QString &b)
{
    const qsizetype shorter = qMin(a.size(), b.size());
    qsizetype length = 0;
    while (length < shorter && a[length] == b[length])
        ++length;
    // Never split a surrogate pair: the document keeps a character whole.
    if (length > 0 && a[length - 1].isHighSurrogate())
        --length;
    return length;
}

// Replaces the one character at `position` with `replacement` (a space or a paragraph break).
void replaceCharacter(QTextCursor &cursor, int position, const QString &replacement)
{
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
}

} // namespace

LiveTextView::LiveTextView(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    // Selectable with the mouse; no keyboard caret, whose blinking would keep a timer running while the
    // window sits idle.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFrameShape(QFrame::NoFrame);
    setFont(AppTypography::font(TextStyle::bodyLarge));
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: %1; }")
                      .arg(AppTheme::css(AppTheme::onSurface)));
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    // Nothing here is undone; the history would keep every replaced guess of a long dictation.
    document()->setUndoRedoEnabled(false);

    // Every block typed later inherits the first block's line height.
    QTextBlockFormat lines;
    lines.setLineHeight(kLineHeight * 100, QTextBlockFormat::ProportionalHeight);
    QTextCursor(document()).setBlockFormat(lines);

    // The range grows when the layout of new words is done, which may be after `setText` returned.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { verticalScrollBar()->setValue(maximum); });
}

void LiveTextView::setText(const QString &text)
{
    if (text == text_)
        return;
    if (document()->textWidth() != settledWidth_)
        joinSettledParagraphs();
    // Positions in the document are the text's UTF-16 offsets: a line break, or a space held as a
    // settled break, is one block separator.
    const int start = editStart(commonPrefixLength(text_, text));
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(start));
    settledBreaks_.erase(std::lower_bound(settledBreaks_.begin(), settledBreaks_.end(), start),
                         settledBreaks_.end());
    text_ = text;
    settleTail();
    keepNewestShaped();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

int LiveTextView::editStart(qsizetype kept) const
{
    const QTextBlock block = document()->findBlock(static_cast<int>(kept));
    if (!isSettledBreak(block.position() - 1))
        return static_cast<int>(kept);
    // A change in a settled paragraph's first line may let its first word move up to the line before,
    // which only laying the two out as one again can show.
    const QTextLayout *layout = block.layout();
    const bool inFirstLine = !layout || layout->lineCount() == 0
        || kept < block.position() + layout->lineAt(0).textStart() + layout->lineAt(0).textLength();
    return inFirstLine ? block.position() - 1 : static_cast<int>(kept);
}

bool LiveTextView::isSettledBreak(int position) const
{
    return std::binary_search(settledBreaks_.begin(), settledBreaks_.end(), position);
}

void LiveTextView::settleTail()
{
    // The edit may have shown or hidden the scroll bar, and so changed the width.
    if (document()->textWidth() != settledWidth_)
        joinSettledParagraphs();
    const QTextBlock tail = document()->lastBlock();
    const QTextLayout *layout = tail.layout();
    // Not laid out yet (hidden, or before the first width): nothing is known about its lines.
    if (!layout || layout->lineCount() <= kTailLines)
        return;
    // Paragraphs of a few lines each, since drawing any line of a paragraph prepares all of its text;
    // the newest lines stay in the paragraph that changes. Each break goes where a line wrapped at a
    // space (not after a hyphen, nor inside a word too long for a line).
    std::vector<int> breaks;
    for (int line = kSettledLines; line <= layout->lineCount() - kSettledLines; ++line) {
        const int space = tail.position() + layout->lineAt(line).textStart() - 1;
        if (text_.at(space) != QLatin1Char(' '))
            continue;
        breaks.push_back(space);
        line += kSettledLines - 1;
    }
    if (breaks.empty())
        return;
    QTextCursor cursor(document());
    // One edit: the new paragraphs are laid out once.
    cursor.beginEditBlock();
    for (const int space : breaks)
        replaceCharacter(cursor, space, QString(QChar::ParagraphSeparator));
    cursor.endEditBlock();
    settledBreaks_.insert(settledBreaks_.end(), breaks.begin(), breaks.end());
}

void LiveTextView::keepNewestShaped()
{
    // A paragraph's glyphs are otherwise shaped again at each paint, and an update that scrolls paints
    // every line in view. Older paragraphs give theirs up the next time they are drawn.
    QTextBlock block = document()->lastBlock();
    for (int kept = 0; block.isValid() && kept <= kShapedParagraphs; ++kept, block = block.previous())
        block.layout()->setCacheEnabled(kept < kShapedParagraphs);
}

void LiveTextView::joinSettledParagraphs()
{
    settledWidth_ = document()->textWidth();
    if (settledBreaks_.empty())
        return;
    QTextCursor cursor(document());
    // One edit: the joined paragraph is laid out once.
    cursor.beginEditBlock();
    for (const int space : settledBreaks_)
        replaceCharacter(cursor, space, QStringLiteral(" "));
    cursor.endEditBlock();
    settledBreaks_.clear();
}

QMimeData *LiveTextView::createMimeDataFromSelection() const
{
    // The words as dictated: a settled break is a space in the text, not a new line.
    const QTextCursor selection = textCursor();
    auto *data = new QMimeData;
    data->setText(
        text_.mid(selection.selectionStart(), selection.selectionEnd() - selection.selectionStart()));
    return data;
}

void LiveTextView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // The lines wrap elsewhere now; the next long text settles them again.
    if (document()->textWidth() != settledWidth_)
        joinSettledParagraphs();
}

} // namespace orvane
