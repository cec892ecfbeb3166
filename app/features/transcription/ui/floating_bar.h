#pragma once

#include "core/models/app_status.h"
#include "core/models/dictation_mode.h"

#include <QFrame>

#include <optional>

namespace orvane {

class AppButton;
class IconLabel;
class StatusBadge;
class TextLabel;

// The strip under the main window's header that says what the dictation is doing: a dot and label in the
// status colour, the mode, the live words on one line, and a stop control while recording. It takes no
// space while the session is idle.
class FloatingBar final : public QFrame
{
    Q_OBJECT

public:
    // The live words are cut to this width, in device-independent pixels.
    static constexpr int kLiveTextWidth = 200;

    struct Content
    {
        AppStatus status = AppStatus::idle;
        std::optional<DictationMode> mode{};
        // Shown for `done` instead of "Copied to clipboard".
        std::optional<QString> successMessage{};
        // The words to show; none when empty.
        QString liveText{};
    };

    explicit FloatingBar(QWidget *parent = nullptr);

    // Changes only what differs from the content shown, so a live update sets one label's text.
    void setContent(const Content &content);
    // The live words as shown, cut to one line.
    QString shownLiveText() const;

signals:
    void stopRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Cuts the live words to the width their label has now.
    void fitLiveText();

    void setStatus(AppStatus status, const std::optional<QString> &successMessage);
    void setMode(std::optional<DictationMode> mode);
    void setLiveText(const QString &text);

    Content shown_;
    // The live words on one line, before the cut.
    QString liveLine_;
    StatusBadge *dot_;
    IconLabel *icon_;
    TextLabel *label_;
    TextLabel *modeChip_;
    QFrame *separator_;
    TextLabel *liveText_;
    AppButton *stop_;
};

} // namespace orvane
