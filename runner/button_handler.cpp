#include "button_handler.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvane {

void ButtonHandler::stopTapped()
{
    emit stopRequested();
}

void ButtonHandler::copyTapped(const QString &panelText)
{
    if (!panelText.isEmpty())
        QGuiApplication::clipboard()->setText(panelText, QClipboard::Clipboard);
    emit copyRequested();
}

} // namespace orvane
