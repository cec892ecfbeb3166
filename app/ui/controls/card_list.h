#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace orvane {

// A scrolling column of cards, top-aligned. A page gives it the whole list again whenever its store
// changes; the cards it held before are deleted later, so a card may be replaced from its own click.
class CardList final : public QScrollArea
{
    Q_OBJECT

public:
    explicit CardList(QWidget *parent = nullptr);

    void setCards(const QList<QWidget *> &cards);
    int count() const;

private:
    QVBoxLayout *column_;
};

} // namespace orvane
