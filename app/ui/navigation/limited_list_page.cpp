/*
 * Lays out a header, an information card, a slot for controls and an area that shows either the
 * cards or the empty-state panel. A derived page fills the slot through setControls() and, when
 * its data changes, calls both showCount() and showCards(), since neither updates the other.
 */
#include "ui/navigation/limited_list_page.h"

#include "ui/controls/app_card.h"
#include "ui/controls/card_list.h"
#include "ui/controls/info_card.h"
#include "ui/controls/limit_badge.h"
#include "ui/navigation/app_page_header.h"
#include "ui/theme/app_theme.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kPageMargin = 16;

} // namespace

// Only `options.empty` is moved from, so the title and info can still be read in the body.
LimitedListPage::LimitedListPage(Options options, QWidget *parent)
    : AppPage(parent)
    , badge_(new LimitBadge)
    , empty_(new AppEmptyState(std::move(options.empty)))
    , list_(new CardList)
    , controls_(new QVBoxLayout)
{
    auto *header = new AppPageHeader(options.title);
    header->addTrailing(badge_);
    connect(header, &AppPageHeader::backRequested, this, &AppPage::closeRequested);

    // In line with the cards' edges, which sit inside their margin.
    controls_->setContentsMargins(AppTheme::cardMargin, 0, AppTheme::cardMargin, 0);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(kPageMargin, 0, kPageMargin, kPageMargin);
    body->setSpacing(12);
    body->addWidget(makeInfoCard(options.info));
    body->addLayout(controls_);
    body->addWidget(empty_, 1);
    body->addWidget(list_, 1);
    column->addLayout(body, 1);
    // The page starts out empty until the first showCards(). Both widgets have stretch 1, but a
    // hidden one takes no room, so the visible one gets all the remaining height.
    list_->hide();
}

// Rows add up: a second call puts its row below the first.
void LimitedListPage::setControls(QLayout *row)
{
    controls_->addLayout(row);
}

void LimitedListPage::showCount(const QString &text, bool atLimit)
{
    badge_->showCount(text, atLimit);
}

void LimitedListPage::showCards(const QList<QWidget *> &cards)
{
    empty_->setVisible(cards.isEmpty());
    list_->setVisible(!cards.isEmpty());
    list_->setCards(cards);
}

} // namespace orvane
