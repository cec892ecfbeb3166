#pragma once

#include <QTextEdit>

#include <vector>

namespace orvane {

// The dictation's words in the result card: selectable, read-only, with airy lines, and kept scrolled to
// the end so the newest words stay in view while they arrive. A new text replaces only the part that
// changed (usually the latest guess at the end), so an update costs the same however long the dictation.
//
// A dictation is one long paragraph, and the text layout lays a paragraph out whole whenever any of it
// changes, and prepares all of its text to draw any of its lines. So once the last paragraph has more
// than `kTailLines` lines, the lines before its newest ones are settled into paragraphs of
// `kSettledLines` lines: the space at which a line wrapped anyway becomes the break, so every word stays
// where it was, and an update lays out and draws only a few lines. Those breaks are spaces in the text
// (copying gives the words as dictated), and are joined up again when the width changes, since the
// lines then wrap elsewhere.
class LiveTextView final : public QTextEdit
{
    Q_OBJECT

public:
    static constexpr double kLineHeight = 1.8;
    static constexpr int kTailLines = 8;
    static constexpr int kSettledLines = kTailLines / 2;
    // The newest paragraphs keep their shaped glyphs: more lines than a tall window shows.
    static constexpr int kShapedParagraphs = 12;

    explicit LiveTextView(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return text_; }

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where an edit of everything from `kept` on has to start so that the layout stays as for one
    // paragraph.
    int editStart(qsizetype kept) const;
    bool isSettledBreak(int position) const;
    // Settles the last paragraph's older lines when it has grown past `kTailLines` lines.
    void settleTail();
    void keepNewestShaped();
    // Turns every settled break back into its space.
    void joinSettledParagraphs();

    QString text_;
    // Positions (in the document and the text alike) of the spaces that are held as paragraph breaks,
    // in order; and the width their lines were wrapped at.
    std::vector<int> settledBreaks_;
    qreal settledWidth_ = -1;
};

} // namespace orvane
