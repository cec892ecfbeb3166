#pragma once

#include <QPlainTextEdit>

namespace orvane {

// The multi-line editor of every screen. It pastes only what has text: Qt 6.4 crashes on a paste of
// empty clipboard data (nobody owning the clipboard), and it never takes rich text from the clipboard.
class PlainTextEditor final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PlainTextEditor(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace orvane
