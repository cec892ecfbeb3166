#pragma once

#include <QWidget>

namespace orvane {

class IconLabel;
class TextLabel;

// How the last dictation was delivered, in green under the result card: pasted, kept as a note, or left on
// the clipboard. A note's text can be exported from here as a plain-text or Markdown file.
class OutcomeRow final : public QWidget
{
    Q_OBJECT

public:
    explicit OutcomeRow(QWidget *parent = nullptr);

    void setOutcome(bool wasPasted, bool savedAsNote);
    QString text() const;

signals:
    void exportRequested(bool asMarkdown);

private:
    IconLabel *icon_;
    TextLabel *label_;
    QWidget *exportLine_;
};

} // namespace orvane
