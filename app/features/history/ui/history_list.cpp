/*
 * Shows the records as a scrolling column of cards that grows a page at a time. setRecords stores
 * the new list and, when visible, leads through showRecords to showFirst, which brings the layout
 * in line with the first records wanted. Scrolling near the end, or a change of the scroll range,
 * asks for the next page. Cards are cached by record id in cards_, while shown_ holds those now in
 * the layout, so a card filtered out by a search can come back without being rebuilt.
 */
#include "features/history/ui/history_list.h"

#include "features/history/ui/history_item_card.h"

#include <QScrollBar>
#include <QSet>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace orvane {

namespace {

// How close to the end of the list, in pixels, the next page is added.
constexpr int kLoadAhead = 400;

QList<QString> idsOf(const QList<TranscriptionRecord> &records)
{
    QList<QString> ids;
    ids.reserve(records.size());
    for (const TranscriptionRecord &record : records)
        ids << record.id;
    return ids;
}

} // namespace

HistoryList::HistoryList(Now now, QWidget *parent)
    : QScrollArea(parent)
    , now_(std::move(now))
    , content_(new QWidget)
    , column_(new QVBoxLayout(content_))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The stretch stays behind the cards and takes the spare height, so a short list sits at the
    // top.
    column_->addStretch(1);
    setWidget(content_);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &HistoryList::addPageIfNearTheEnd);
    // A range change comes in the middle of layout work, so its check is put off; a scroll is
    // checked at once.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &HistoryList::addPageIfNearTheEndLater);
}

void HistoryList::setRecords(const QList<TranscriptionRecord> &records,
                             const std::optional<QString> &expandedId)
{
    // Compared before records_ is replaced. If the ids and their order are unchanged, as when a
    // card is expanded, the pages already loaded and the scroll position are kept.
    const bool sameList = idsOf(records) == idsOf(records_);
    records_ = records;
    expandedId_ = expandedId;
    if (!sameList)
        startFromTop_ = true;
    // Cards built before the list is in the window would be styled twice, once here and again when the
    // page joins the window: they are built when it is shown.
    if (isVisible())
        showRecords();
}

void HistoryList::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    showRecords();
}

void HistoryList::showRecords()
{
    // The flag is cleared as it is read, so a list set while hidden starts from the top just once,
    // when next shown.
    if (!std::exchange(startFromTop_, false)) {
        showFirst(shown_.size());
        return;
    }
    showFirst(kPageSize);
    verticalScrollBar()->setValue(0);
}

void HistoryList::refreshTimes()
{
    const QDateTime now = now_();
    for (HistoryItemCard *card : std::as_const(shown_))
        card->refreshTime(now);
}

void HistoryList::showFirst(qsizetype count)
{
    count = qMin(count, records_.size());
    QList<HistoryItemCard *> wanted;
    wanted.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        wanted << cardFor(records_[i]);
    // Done before the early return below, since the expanded record can change while the cards
    // stay the same.
    for (HistoryItemCard *card : wanted)
        card->setExpanded(expandedId_ == card->record().id);
    if (wanted == shown_)
        return;
    // Only the cards that leave or join the list change; the rest keep their place.
    const QSet<HistoryItemCard *> keep(wanted.cbegin(), wanted.cend());
    for (HistoryItemCard *card : std::as_const(shown_)) {
        if (!keep.contains(card)) {
            column_->removeWidget(card);
            card->hide();
        }
    }
    // Cards that left are already out of the layout, so position i there should hold card i. A new
    // card has index -1 and is inserted, always ahead of the stretch.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        HistoryItemCard *card = wanted[i];
        if (column_->indexOf(card) != i) {
            column_->removeWidget(card);
            column_->insertWidget(static_cast<int>(i), card);
        }
        card->show();
    }
    // One page may not fill the window, so growth leads to another check, until the window is
    // filled or the records run out.
    const bool grew = wanted.size() > shown_.size();
    shown_ = std::move(wanted);
    if (grew)
        addPageIfNearTheEndLater();
}

HistoryItemCard *HistoryList::cardFor(const TranscriptionRecord &record)
{
    // A reference into the cache, so assigning a new card also stores it. A card cannot change its
    // record, so one whose record differs is replaced.
    HistoryItemCard *&card = cards_[record.id];
    if (card && !(card->record() == record)) {
        dropCard(card);
        card = nullptr;
    }
    if (!card) {
        card = new HistoryItemCard(record, now_(), content_);
        card->hide();
        connect(card, &HistoryItemCard::tapped, this, &HistoryList::tapped);
        connect(card, &HistoryItemCard::deleteRequested, this, &HistoryList::deleteRequested);
    }
    return card;
}

// Deletes the cached cards whose ids are not in the given list. It needs the whole history: given
// only search results, it would also drop the cards the search hides.
void HistoryList::keepCardsOf(const QList<TranscriptionRecord> &all)
{
    const QList<QString> ids = idsOf(all);
    const QSet<QString> present(ids.cbegin(), ids.cend());
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        dropCard(it.value());
        it = cards_.erase(it);
    }
}

// The caller must clear or erase the entry in cards_, which would otherwise point to a deleted
// card.
void HistoryList::dropCard(HistoryItemCard *card)
{
    shown_.removeOne(card);
    column_->removeWidget(card);
    delete card;
}

void HistoryList::addPageIfNearTheEnd()
{
    // With a maximum of 1000 the next page is added from 600 on. When everything fits, the maximum
    // is 0 and the test is met at once.
    const QScrollBar *bar = verticalScrollBar();
    if (isVisible() && shown_.size() < records_.size() && bar->value() >= bar->maximum() - kLoadAhead)
        showFirst(shown_.size() + kPageSize);
}

void HistoryList::addPageIfNearTheEndLater()
{
    // Several requests before the timer fires share one check. The flag is cleared before the
    // check runs, so a page added by it can ask for another.
    if (std::exchange(checkPending_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        checkPending_ = false;
        addPageIfNearTheEnd();
    });
}

} // namespace orvane
