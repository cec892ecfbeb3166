#include "ui/controls/card_list.h"

#include <QVBoxLayout>

namespace orvane {

CardList::CardList(QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    // The cards' own margins keep them apart.
    column_->setSpacing(0);
    column_->addStretch(1);
    setWidget(content);
}

void CardList::setCards(const QList<QWidget *> &cards)
{
    while (column_->count() > 1) {
        QLayoutItem *item = column_->takeAt(0);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    for (QWidget *card : cards)
        insertCard(count(), card);
}

void CardList::insertCard(int index, QWidget *card)
{
    column_->insertWidget(index, card);
    // At once rather than on the layout's next pass, so what the page shows matches the store now.
    card->show();
}

int CardList::count() const
{
    return column_->count() - 1;
}

} // namespace orvane
