#pragma once

#include "core/models/app_status.h"

#include <QAbstractButton>

namespace orvane {

class Spinner;

// What pressing a record control does in `status`, as its label or accessible name: "Stop recording"
// while recording, "Processing..." while the words are processed (it takes no presses then), and
// "Start recording" otherwise.
QString recordActionText(AppStatus status);

// The main window's round record button: a purple microphone to start, a larger glowing red stop while
// recording, and an amber disc with a small turning ring while the words are processed, when it takes no
// presses. Screen readers hear what a press would do.
class RecordButton final : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kIdleDiameter = 64;
    static constexpr int kRecordingDiameter = 72;

    explicit RecordButton(QWidget *parent = nullptr);

    void setStatus(AppStatus status);
    AppStatus status() const { return status_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &position) const override;

private:
    int diameter() const;

    AppStatus status_ = AppStatus::error; // so the first setStatus applies the idle look
    Spinner *progress_;
};

} // namespace orvane
