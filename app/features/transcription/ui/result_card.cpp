/*
 * Holds four prebuilt views in one stack and shows the one that fits the latest call. The `show`
 * methods fill their view first and then switch to it through `setView`, so it does not appear
 * with older content. Answers given in the error and changes views are passed on as the card's own
 * signals, with no handling here.
 */
#include "features/transcription/ui/result_card.h"

#include "features/transcription/ui/diff_view.h"
#include "features/transcription/ui/live_text_view.h"
#include "ui/controls/app_card.h"
#include "ui/controls/app_empty_state.h"
#include "ui/controls/app_error_widget.h"
#include "ui/l10n/app_localizations.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvane {

ResultCard::ResultCard(QWidget *parent)
    : QWidget(parent)
    , views_(new QStackedLayout)
    , empty_(new AppEmptyState({.icon = AppIcon::mic,
                                .title = appText(AppText::noTranscriptionsYet),
                                .message = appText(AppText::pressTheHotkey)}))
    , text_(new LiveTextView)
    , changes_(new DiffView)
    , error_(new AppErrorWidget({}))
{
    auto *content = new QWidget;
    content->setLayout(views_);
    // A `QStackedLayout` makes the first widget added its current one, so `empty_` must come first
    // to agree with the initial `view_`. In another order `setView(View::empty)` would return
    // early and leave the wrong view up.
    views_->addWidget(empty_);
    views_->addWidget(text_);
    views_->addWidget(changes_);
    views_->addWidget(error_);

    auto *card = new AppCard(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    connect(error_, &AppErrorWidget::retryRequested, this, &ResultCard::retryRequested);
    connect(changes_, &DiffView::acceptAllRequested, this, &ResultCard::acceptAllRequested);
    connect(changes_, &DiffView::revertRequested, this, &ResultCard::revertRequested);
    connect(changes_, &DiffView::applyRequested, this, &ResultCard::applyRequested);
}

void ResultCard::showError(const QString &message)
{
    error_->setMessage(message);
    setView(View::error);
}

void ResultCard::showText(const QString &text)
{
    // Done for an empty text too, so the hidden view does not keep the previous words.
    text_->setText(text);
    setView(text.isEmpty() ? View::empty : View::text);
}

void ResultCard::showChanges(const QString &original, const QString &cleaned)
{
    changes_->setTexts(original, cleaned);
    setView(View::changes);
}

void ResultCard::setView(View view)
{
    // Repeated updates of one view, as while live text arrives, end here and leave the stack
    // untouched.
    if (view == view_)
        return;
    view_ = view;
    switch (view) {
    case View::empty: views_->setCurrentWidget(empty_); return;
    case View::text: views_->setCurrentWidget(text_); return;
    case View::changes: views_->setCurrentWidget(changes_); return;
    case View::error: views_->setCurrentWidget(error_); return;
    }
}

} // namespace orvane
