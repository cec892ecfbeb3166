#include "button_handler.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvane {

void ButtonHandler::stopTapped()
{
    if (onStop_)
        onStop_();
}

void ButtonHandler::copyTapped(const QString &panelText)
{
    if (!panelText.isEmpty())
        QGuiApplication::clipboard()->setText(panelText, QClipboard::Clipboard);
    if (onCopy_)
        onCopy_();
}

} // namespace orvane
