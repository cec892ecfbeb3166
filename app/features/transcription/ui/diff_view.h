#pragma once

#include "core/utils/diff_segment.h"

#include <QList>
#include <QWidget>

class QTextBrowser;
class QUrl;

namespace orvane {

// The language model's changes to a dictation, word by word, each of which the user can take back by
// clicking it. The text is one document whose changes are links, built once per pair of texts and
// restyled in place when a change is toggled, so a long dictation costs one view, not a widget per word.
class DiffView final : public QWidget
{
    Q_OBJECT

public:
    explicit DiffView(QWidget *parent = nullptr);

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

    QString original_;
    QString cleaned_;
    QList<DiffSegment> segments_;
    QList<bool> accepted_;
    // Where each segment's text starts in the document.
    QList<int> positions_;
    QTextBrowser *text_;
};

} // namespace orvane
