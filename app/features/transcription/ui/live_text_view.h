#pragma once

#include <QTextEdit>

namespace orvane {

// The dictation's words in the result card: selectable, read-only, with airy lines, and kept scrolled to
// the end so the newest words stay in view while they arrive. A new text replaces only the part that
// changed (usually the latest guess at the end), so an update costs the same however long the dictation.
class LiveTextView final : public QTextEdit
{
    Q_OBJECT

public:
    static constexpr double kLineHeight = 1.8;

    explicit LiveTextView(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return text_; }

private:
    QString text_;
};

} // namespace orvane
