/*
 * Sets a given widget and a small close button side by side on a card, and passes on the card's
 * taps and the button's clicks as two separate signals. It never removes itself: whoever listens
 * to `removeRequested` has to do that.
 */
#include "ui/controls/removable_card.h"

#include "ui/controls/app_button.h"
#include "ui/controls/app_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

RemovableCard::RemovableCard(QWidget *content, const QString &removeName, QWidget *parent)
    : QWidget(parent)
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(content, 1);
    auto *remove = new AppButton({.icon = AppIcon::close,
                                  .variant = AppButtonVariant::icon,
                                  .size = AppButtonSize::small,
                                  .accessibleName = removeName});
    // Aligned to the top so that the button stays in the corner when the content is taller than
    // it.
    row->addWidget(remove, 0, Qt::AlignTop);

    card_ = new AppCard(body);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
    connect(card_, &AppCard::tapped, this, &RemovableCard::tapped);
    connect(remove, &QPushButton::clicked, this, &RemovableCard::removeRequested);
}

void RemovableCard::setPadding(int padding)
{
    card_->setPadding(padding);
}

void RemovableCard::setTappable(const QString &name)
{
    card_->setTappable(true);
    card_->setAccessibleName(name);
}

} // namespace orvane
