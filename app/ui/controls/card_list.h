#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace orvane {

// A scrolling column of cards, top-aligned. A page gives it the whole list again whenever its store
// changes; the cards it held before are deleted later, so a card may be replaced from its own click.
// A list that keeps its cards and updates them in place adds them one by one with `insertCard`.
class CardList : public QScrollArea
{
    Q_OBJECT

public:
    explicit CardList(QWidget *parent = nullptr);

    void setCards(const QList<QWidget *> &cards);
    // Puts `card` at `index` (0 is the top) and shows it at once.
    void insertCard(int index, QWidget *card);
    int count() const;

private:
    QVBoxLayout *column_;
};

} // namespace orvane
