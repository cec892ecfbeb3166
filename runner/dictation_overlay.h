#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>

class QLabel;
class QPropertyAnimation;
class QPushButton;
class QTextEdit;

namespace orvane {

class ButtonHandler;
class OverlayPanel;

// The floating panel shown while the user dictates into another application: live transcript, a
// one-line status, Stop and Copy; later the coloured word difference, then a short fade. Only one panel
// exists at a time; every operation on a missing panel does nothing.
//
// Its children carry object names ("statusLabel", "stopButton", "copyButton", "textView") so the panel
// can be inspected.
class DictationOverlay final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWidth = 550;
    static constexpr int kMinHeight = 80;
    static constexpr int kMaxHeight = 350;
    // Height changes this small are not worth a visible jump of the window.
    static constexpr int kResizeHysteresis = 4;
    static constexpr int kFadeMs = 200;

    explicit DictationOverlay(ButtonHandler &buttons, QObject *parent = nullptr);
    ~DictationOverlay() override;

    // Builds and shows the panel, or brings the shown one to the front. A panel still fading out is
    // discarded first: a new dictation always starts on a clean panel.
    void show();
    // Replaces the transcript, grows or shrinks the panel with the top edge fixed, shows the end.
    void updateText(const QString &text);
    void updateStatus(const QString &status);
    // Shows the word difference ("text" and "type" per segment, in order), hides the buttons, shows the
    // start.
    void showDiff(const QVariantList &segments);
    // Fades the panel out and then discards it.
    void dismiss();

    QWidget *panel() const;
    bool isDismissing() const { return isDismissing_; }

private:
    void build();
    void resizeToText(bool moveButtons);
    void discard();

    ButtonHandler &buttons_;
    QPointer<OverlayPanel> panel_;
    QPointer<QTextEdit> textView_;
    QPointer<QLabel> statusLabel_;
    QPointer<QPushButton> stopButton_;
    QPointer<QPushButton> copyButton_;
    QPointer<QPropertyAnimation> fade_;
    bool isDismissing_ = false;
};

} // namespace orvane
