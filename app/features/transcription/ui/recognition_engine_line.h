#pragma once

#include <QWidget>

namespace orvane {

class TextLabel;

// Quiet lines at the foot of the main window: which speech recognition is in use, and, after the speech
// service failed during the last dictation, that its text was recognised on this computer instead.
class RecognitionEngineLine final : public QWidget
{
    Q_OBJECT

public:
    explicit RecognitionEngineLine(const QString &engineName, QWidget *parent = nullptr);

    void setRecognisedOffline(bool recognisedOffline);
    bool showsRecognisedOffline() const;

private:
    QWidget *offline_;
};

} // namespace orvane
