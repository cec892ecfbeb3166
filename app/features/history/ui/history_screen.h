#pragma once

#include "features/history/state/history_state.h"
#include "ui/navigation/app_page.h"

#include <QCoroTask>

#include <chrono>

#include <memory>

class QStackedWidget;

namespace orvane {

class AppLogger;
class AppTextField;
class Clock;
class HistoryList;
class HistoryNotifier;
class ProviderContainer;
class TextLabel;

// The history of dictations: how many there are, a search over them, and the list, newest first, whose
// items expand to their full text and changes and can be deleted after a confirmation. It shows the
// history state and calls only its operations. The search field opens with the query the history kept,
// so the field and the filtered list always agree.
class HistoryScreen final : public AppPage
{
    Q_OBJECT

public:
    // Ages in the list are shown again at this interval while the page is on screen.
    static constexpr std::chrono::minutes kTimeRefresh{1};

    explicit HistoryScreen(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void render(const HistoryState &previous, const HistoryState &next);
    void toggleExpanded(const QString &id);
    QCoro::Task<> askToDelete(QString id);

    std::shared_ptr<HistoryNotifier> history_;
    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<AppLogger> logger_;
    TextLabel *count_;
    AppTextField *search_;
    QStackedWidget *body_;
    QWidget *loading_;
    QWidget *empty_;
    QWidget *noMatch_;
    HistoryList *list_;
};

} // namespace orvane
