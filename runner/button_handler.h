#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace orvane {

// The target of the overlay's two buttons. Its callbacks are set by the "showOverlay" handler and stay
// set after the panel goes, until the next "showOverlay" replaces them.
class ButtonHandler final : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void()>;

    void setOnStop(Callback onStop) { onStop_ = std::move(onStop); }
    void setOnCopy(Callback onCopy) { onCopy_ = std::move(onCopy); }

    void stopTapped();
    // Copies the panel's text (when there is any) to the clipboard, then runs onCopy either way.
    void copyTapped(const QString &panelText);

private:
    Callback onStop_;
    Callback onCopy_;
};

} // namespace orvane
