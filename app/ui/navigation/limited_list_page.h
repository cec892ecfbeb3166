#pragma once

#include "ui/controls/app_empty_state.h"
#include "ui/navigation/app_page.h"

class QVBoxLayout;

namespace orvane {

class CardList;
class LimitBadge;

// The shape of a page over a store that holds a limited list: the title with the count against the
// limit, a card saying what the list is for, a row of the page's own controls, and the entries as a
// scrolling list of cards, or an empty-state panel while there are none.
class LimitedListPage : public AppPage
{
    Q_OBJECT

public:
    struct Options
    {
        QString title{};
        QString info{};
        AppEmptyState::Options empty{};
    };

protected:
    LimitedListPage(Options options, QWidget *parent = nullptr);

    // The row under the information card, in line with the cards' edges.
    void setControls(QLayout *row);
    // The count in the header: accent below the limit, orange at it.
    void showCount(const QString &text, bool atLimit);
    // Replaces the entries; none shows the empty state.
    void showCards(const QList<QWidget *> &cards);

private:
    LimitBadge *badge_;
    AppEmptyState *empty_;
    CardList *list_;
    QVBoxLayout *controls_;
};

} // namespace orvane
