/*
 * Builds the history page and keeps it in step with the history state. Data goes one way round:
 * the search field, card taps and confirmed deletions call operations on the notifier, the
 * notifier reports a new state, and `render` redraws the page from it. The constructor lays out
 * the widgets, subscribes to the state and then renders once by hand. `render` picks one of four
 * stacked pages (loading, empty, no match, list) and passes the filtered records to the list when
 * that is the page shown.
 */
#include "features/history/ui/history_screen.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/history/state/history_providers.h"
#include "features/history/ui/history_list.h"
#include "ui/controls/app_empty_state.h"
#include "ui/controls/app_loading_indicator.h"
#include "ui/controls/app_text_field.h"
#include "ui/controls/deletion_confirmation.h"
#include "ui/controls/text_label.h"
#include "ui/controls/while_shown_timer.h"
#include "ui/l10n/app_localizations.h"
#include "ui/navigation/app_page_header.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kSideMargin = 16;

// The box has no parent here; it gets one when the constructor adds it to the stack. Equal
// stretches above and below keep the widget in the middle at its own size.
QWidget *centred(QWidget *widget)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->addStretch(1);
    layout->addWidget(widget, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

} // namespace

HistoryScreen::HistoryScreen(ProviderContainer &container, QWidget *parent)
    : AppPage(parent)
    , history_(container.read(historyProvider))
    , clock_(container.read(clockProvider))
    , logger_(container.read(loggerProvider))
    , count_(new TextLabel(QString(), TextStyle::bodyMedium, AppTheme::onSurface,
                           AppTheme::secondaryTextOpacity))
    , search_(
          new AppTextField({.hint = appText(AppText::searchTranscriptions), .leadingIcon = AppIcon::search}))
    , body_(new QStackedWidget)
    , loading_(centred(new AppLoadingIndicator))
    , empty_(new AppEmptyState({.icon = AppIcon::history,
                                .title = appText(AppText::noHistoryYet),
                                .message = appText(AppText::noHistoryMessage)}))
    , noMatch_(new AppEmptyState({.icon = AppIcon::searchOff, .message = appText(AppText::noSearchMatches)}))
    , list_(new HistoryList([clock = clock_] { return toDateTime(clock->wallNow()); }))
{
    auto *header = new AppPageHeader(appText(AppText::history));
    connect(header, &AppPageHeader::backRequested, this, &AppPage::closeRequested);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, kSideMargin, 0);
    top->addWidget(header, 1);
    top->addWidget(count_);

    for (QWidget *page : {loading_, empty_, noMatch_, static_cast<QWidget *>(list_)})
        body_->addWidget(page);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(kSideMargin, 0, kSideMargin, 8);
    searchRow->addWidget(search_);
    auto *listRow = new QHBoxLayout;
    // The row gives up `cardMargin` on both sides, so content that keeps a margin of that width
    // inside the list lines up with the search field at 16.
    listRow->setContentsMargins(kSideMargin - AppTheme::cardMargin, 0, kSideMargin - AppTheme::cardMargin, 0);
    listRow->addWidget(body_);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addLayout(searchRow);
    column->addLayout(listRow, 1);

    // Opens on the query the history kept, so what the field says is what the list is filtered by.
    search_->setText(history_->state().searchQuery);
    // Connected after `setText`, so filling in the kept query does not start a search of its own.
    connect(search_, &AppTextField::textChanged, this,
            [this](const QString &text) { history_->search(text); });
    connect(list_, &HistoryList::tapped, this, &HistoryScreen::toggleExpanded);
    connect(list_, &HistoryList::deleteRequested, this, [this](const QString &id) {
        detach(askToDelete(id), logger_, QStringLiteral("ask to delete a history record"));
    });
    new WhileShownTimer(this, kTimeRefresh, [this] { list_->refreshTimes(); });

    history_->onStateChanged(
        this, [this](const HistoryState &previous, const HistoryState &next) { render(previous, next); });
    // The subscription reports later changes, so the present state is drawn here. Against a
    // default state, records already loaded count as changed.
    render(HistoryState{}, history_->state());
}

void HistoryScreen::render(const HistoryState &previous, const HistoryState &next)
{
    // Counts the whole history, not the matches: with 12 records and a query that matches none,
    // the field stays visible and the query can still be changed.
    const bool hasRecords = !next.records.isEmpty();
    count_->setVisible(hasRecords);
    count_->setText(AppLocalizations::of().historyCount(static_cast<int>(next.records.size())));
    search_->setVisible(hasRecords);
    // A keystroke changes the filtered records but not `records`, so typing drops no cards.
    if (next.records != previous.records)
        list_->keepCardsOf(next.records);

    // The order decides: loading wins over an empty history, and "no match" is reached when there
    // are records but the filter leaves none.
    QWidget *shown = list_;
    if (next.isLoading)
        shown = loading_;
    else if (!hasRecords)
        shown = empty_;
    else if (next.filteredRecords.isEmpty())
        shown = noMatch_;
    body_->setCurrentWidget(shown);
    // While another page is up the list keeps its earlier records; it gets the current ones in the
    // same render that brings it back.
    if (shown == list_)
        list_->setRecords(next.filteredRecords, next.expandedRecordId);
}

void HistoryScreen::toggleExpanded(const QString &id)
{
    // An optional without a value equals no id, so a tap expands when nothing is open. With
    // another record open, the new id is handed over without collapsing the old one first.
    if (history_->state().expandedRecordId == id)
        history_->collapseRecord();
    else
        history_->expandRecord(id);
}

// Takes `id` by value because the coroutine is suspended while the dialog is open, and the
// signal's argument may be gone by the time it resumes.
QCoro::Task<> HistoryScreen::askToDelete(QString id)
{
    const bool confirmed
        = co_await confirmDeletion(this, AppText::deleteTranscription, AppText::deleteTranscriptionMessage);
    if (confirmed)
        history_->deleteRecord(id);
}

} // namespace orvane
