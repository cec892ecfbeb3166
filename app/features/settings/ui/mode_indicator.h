#pragma once

#include <QString>
#include <QWidget>

namespace orvane {

class IconLabel;
class TextLabel;

// Which path a dictation takes with the switches as they are: "AI Enhanced" through the language model
// when any cleanup switch is on, else "STT Only". Its line names the recognizer actually in use, and
// says so when no language model is configured, since AI Enhanced then pastes the words as spoken.
class ModeIndicator final : public QWidget
{
    Q_OBJECT

public:
    explicit ModeIndicator(QWidget *parent = nullptr);

    void setAiOn(bool aiOn);
    // The recognizer in use and whether a language model is there to take AI Enhanced's step.
    void setEngines(QString engineName, bool languageModelConfigured);

    QString title() const;
    QString line() const;

private:
    void showPath();

    bool aiOn_ = true;
    QString engineName_;
    bool languageModelConfigured_ = false;
    IconLabel *icon_;
    TextLabel *title_;
    TextLabel *line_;
    TextLabel *note_;
};

} // namespace orvane
