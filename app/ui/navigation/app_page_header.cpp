/*
 * Builds the row and forwards a click on the back button as backRequested. The page that holds the
 * header decides what follows, usually by connecting it to closeRequested.
 */
#include "ui/navigation/app_page_header.h"

#include "ui/controls/app_button.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>

namespace orvane {

AppPageHeader::AppPageHeader(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 16, 8);
    layout->setSpacing(8);

    auto *back = new AppButton({.icon = AppIcon::arrowBack,
                                .variant = AppButtonVariant::icon,
                                .accessibleName = appText(AppText::back)});
    connect(back, &AppButton::clicked, this, &AppPageHeader::backRequested);
    layout->addWidget(back);

    // The stretch gives the title all spare width, which keeps trailing widgets at the right edge.
    layout->addWidget(new TextLabel(title, TextStyle::headlineSmall), 1);
}

void AppPageHeader::addTrailing(QWidget *widget)
{
    layout()->addWidget(widget);
}

} // namespace orvane
