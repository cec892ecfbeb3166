#pragma once

#include "core/utils/diff_segment.h"

#include <QList>
#include <QWidget>

#include <optional>

class QTextBrowser;
class QUrl;

namespace orvane {

// The language model's changes to a dictation, word by word, each of which the user can take back by
// clicking it. The text is one document whose changes are links, built once per pair of texts and
// restyled in place when a change is toggled, so a long dictation costs one view, not a widget per word.
// Read only, it just shows the changes with their legend, as tall as its text, for a list that scrolls
// as a whole.
class DiffView final : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { reviewable, readOnly };

    explicit DiffView(QWidget *parent = nullptr);
    explicit DiffView(Mode mode, QWidget *parent = nullptr);

    // Shows the difference of `original` and `cleaned`, every change accepted. The same pair again keeps
    // the user's toggles.
    void setTexts(const QString &original, const QString &cleaned);

    const QList<DiffSegment> &segments() const { return segments_; }
    const QList<bool> &accepted() const { return accepted_; }
    // Flips whether the change at `index` is kept; unchanged runs do not toggle.
    void toggle(qsizetype index);

    // The text with the accepted changes and, where a change was turned off, the original words.
    static QString buildCustomText(const QList<DiffSegment> &segments, const QList<bool> &accepted);

signals:
    void acceptAllRequested();
    void revertRequested();
    void applyRequested(const QString &text);

private:
    void rebuildDocument();
    void restyle(qsizetype index);
    void onLinkClicked(const QUrl &link);
    // The link a change carries, so a click can toggle it; none when read only.
    std::optional<qsizetype> link(qsizetype index) const;
    // Read only, the text view grows to its text instead of scrolling.
    void fitHeightToText();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Mode mode_;

    QString original_;
    QString cleaned_;
    QList<DiffSegment> segments_;
    QList<bool> accepted_;
    // Where each segment's text starts in the document.
    QList<int> positions_;
    QTextBrowser *text_;
};

} // namespace orvane
