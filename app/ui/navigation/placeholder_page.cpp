/*
 * Builds a header over one centred, wrapping line of text, and passes the back arrow on as
 * closeRequested so that the page stack closes the page.
 */
#include "ui/navigation/placeholder_page.h"

#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"
#include "ui/navigation/app_page_header.h"

#include <QVBoxLayout>

namespace orvane {

PlaceholderPage::PlaceholderPage(const QString &title, QWidget *parent)
    : AppPage(parent)
{
    auto *header = new AppPageHeader(title);
    connect(header, &AppPageHeader::backRequested, this, &AppPage::closeRequested);

    auto *line = new TextLabel(appText(AppText::pageNotInThisVersion), TextStyle::bodyLarge,
                               AppTheme::onSurface, AppTheme::secondaryTextOpacity);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(header);
    // Spare height is split 1 to 2 around the line: of 300 spare pixels, 100 go above it and 200
    // below.
    column->addStretch(1);
    column->addWidget(line);
    column->addStretch(2);
}

} // namespace orvane
