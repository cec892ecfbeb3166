#include "features/transcription/ui/live_text_view.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/app_typography.h"

#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>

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
    // Positions in the document are the text's UTF-16 offsets: a line break is one block separator.
    const qsizetype kept = commonPrefixLength(text_, text);
    QTextCursor cursor(document());
    cursor.setPosition(static_cast<int>(kept));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(kept));
    text_ = text;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace orvane
