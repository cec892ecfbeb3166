#pragma once

#include <QObject>
#include <QString>

namespace orvane {

class TextClipboard;

// The target of the overlay's two buttons: it reports each press as a signal, which the paste channel's
// handler passes on to the app.
class ButtonHandler final : public QObject
{
    Q_OBJECT

public:
    // `clipboard` receives the copied text; null means the toolkit's clipboard.
    explicit ButtonHandler(TextClipboard *clipboard = nullptr);

    void stopTapped();
    // Copies the panel's text (when there is any) to the clipboard, then reports the press either way.
    void copyTapped(const QString &panelText);

signals:
    void stopRequested();
    void copyRequested();

private:
    TextClipboard &clipboard_;
};

} // namespace orvane
