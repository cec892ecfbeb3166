#pragma once

#include <QStringList>
#include <QTextEdit>

namespace orvane {

// Text the user copies as it is, configuration lines or commands: monospace on the field colour,
// selectable with the mouse and the keyboard, never editable. A line wider than the block wraps with
// its continuation indented, so each line still reads as one; a selection copies the lines whole. The
// block is as tall as its lines.
class CodeBlock final : public QTextEdit
{
    Q_OBJECT

public:
    explicit CodeBlock(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
};

} // namespace orvane
