#include "button_handler.h"

#include "services/clipboard/qt_text_clipboard.h"

namespace orvane {

ButtonHandler::ButtonHandler(TextClipboard *clipboard)
    : clipboard_(QtTextClipboard::orDefault(clipboard))
{
}

void ButtonHandler::stopTapped()
{
    emit stopRequested();
}

void ButtonHandler::copyTapped(const QString &panelText)
{
    if (!panelText.isEmpty())
        clipboard_.setText(panelText);
    emit copyRequested();
}

} // namespace orvane
