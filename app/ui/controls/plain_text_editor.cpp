/*
 * Limits what a plain text edit takes from pasted or dropped data to its text; insertion repeats
 * the acceptance check, which also turns away a null source.
 */
#include "ui/controls/plain_text_editor.h"

#include <QMimeData>

namespace orvane {

PlainTextEditor::PlainTextEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

bool PlainTextEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void PlainTextEditor::insertFromMimeData(const QMimeData *source)
{
    if (canInsertFromMimeData(source))
        insertPlainText(source->text());
}

} // namespace orvane
