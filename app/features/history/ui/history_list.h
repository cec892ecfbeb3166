#pragma once

#include "features/history/data/transcription_record.h"

#include <QHash>
#include <QList>
#include <QScrollArea>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace orvane {

class HistoryItemCard;

// The scrolling list of history cards. It shows the records a page at a time, adding the next page as
// the user nears the end, and keeps every card it built by record id, so a search keystroke or an
// expansion touches at most one page of cards instead of rebuilding hundreds.
class HistoryList final : public QScrollArea
{
    Q_OBJECT

public:
    // Cards added at a time: about what a tall window shows (a collapsed card is about 90 high). A new
    // list's first page is all its first frame builds; further pages follow one per event-loop turn
    // until the list reaches well past the bottom of the view, and then as the user scrolls.
    static constexpr qsizetype kPageSize = 8;

    using Now = std::function<QDateTime()>;

    explicit HistoryList(Now now, QWidget *parent = nullptr);

    // Shows `records` in order with `expandedId` expanded. A different list than before starts again
    // from its first page.
    void setRecords(const QList<TranscriptionRecord> &records, const std::optional<QString> &expandedId);
    // Drops the cards of records that are no longer in the history (`all` of them, not only the ones
    // a search shows), so cards come back at once when a search is cleared.
    void keepCardsOf(const QList<TranscriptionRecord> &all);
    // Shows the ages again, as of now.
    void refreshTimes();
    // The cards on screen (built and in the list), in order.
    const QList<HistoryItemCard *> &shownCards() const { return shown_; }

signals:
    void tapped(const QString &id);
    void deleteRequested(const QString &id);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Brings the cards in line with the records: the first page of a new list, else as many as shown.
    void showRecords();
    void showFirst(qsizetype count);
    HistoryItemCard *cardFor(const TranscriptionRecord &record);
    void dropCard(HistoryItemCard *card);
    void addPageIfNearTheEnd();
    // Checks again in the next event-loop turn, once the page just added has been laid out and drawn.
    void addPageIfNearTheEndLater();

    Now now_;
    QWidget *content_;
    QVBoxLayout *column_;
    QList<TranscriptionRecord> records_;
    std::optional<QString> expandedId_;
    QHash<QString, HistoryItemCard *> cards_;
    QList<HistoryItemCard *> shown_;
    // The records are another list than the cards show: start again from the first page and the top.
    bool startFromTop_ = false;
    bool checkPending_ = false;
};

} // namespace orvane
