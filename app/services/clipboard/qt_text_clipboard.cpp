/*
 * Writes text to Qt's clipboard and supplies that clipboard wherever a caller has none of its own.
 */
#include "services/clipboard/qt_text_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvane {

void QtTextClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

TextClipboard &QtTextClipboard::orDefault(TextClipboard *given)
{
    // Built on first use and shared by all callers, so the returned reference never dangles.
    static QtTextClipboard toolkit;
    return given ? *given : toolkit;
}

} // namespace orvane
