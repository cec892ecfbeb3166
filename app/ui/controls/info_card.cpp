/*
 * Puts an icon and a wrapping label in a row and hands that row to a new card. No parent is passed
 * to the card, so the caller has to place it in a layout or own it.
 */
#include "ui/controls/info_card.h"

#include "ui/controls/app_card.h"
#include "ui/controls/text_label.h"

#include <QHBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 20;

} // namespace

AppCard *makeInfoCard(const QString &text)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new IconLabel(AppIcon::infoOutline, kIconSize, AppTheme::primary), 0, Qt::AlignTop);
    auto *label = new TextLabel(text, TextStyle::bodyMedium, AppTheme::onSurface, AppTheme::mutedTextOpacity);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return new AppCard(row);
}

} // namespace orvane
