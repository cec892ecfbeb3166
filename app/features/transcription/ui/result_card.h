#pragma once

#include <QWidget>

class QStackedLayout;

namespace orvane {

class AppCard;
class AppErrorWidget;
class DiffView;
class LiveTextView;

// The main window's card for the dictation's words: the failure with a way to try again, an invitation
// when there is nothing yet, the words themselves, or the language model's changes to take back one by
// one. One view shows at a time; the others stay built, so switching never rebuilds the card.
class ResultCard final : public QWidget
{
    Q_OBJECT

public:
    enum class View { empty, text, changes, error };

    explicit ResultCard(QWidget *parent = nullptr);

    void showError(const QString &message);
    // The words, or the empty state when there are none.
    void showText(const QString &text);
    void showChanges(const QString &original, const QString &cleaned);

    View view() const { return view_; }
    const LiveTextView &textView() const { return *text_; }

signals:
    void retryRequested();
    // The three answers of the changes view: keep every change, take them all back, or keep the text
    // with the changes the user left on.
    void acceptAllRequested();
    void revertRequested();
    void applyRequested(const QString &text);

private:
    void setView(View view);

    View view_ = View::empty;
    QStackedLayout *views_;
    QWidget *empty_;
    LiveTextView *text_;
    DiffView *changes_;
    AppErrorWidget *error_;
};

} // namespace orvane
