#include "features/settings/ui/settings_tab_page.h"

#include "ui/controls/text_label.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kPageMargin = 16;
constexpr int kSectionSpacing = 8;
// The heading sits slightly inside the cards' edge, as a label of what follows.
constexpr int kHeadingIndent = 4;

} // namespace

SettingsTabPage::SettingsTabPage(QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(kPageMargin, kPageMargin / 2, kPageMargin, kPageMargin);
    list_->setSpacing(kSectionSpacing);
    list_->addStretch(1);
    setWidget(content);
    // The list is drawn on the page's own background, not the scroll area's viewport colour.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

void SettingsTabPage::addSection(const QString &title, QWidget *content)
{
    auto *heading
        = new TextLabel(title, TextStyle::labelLarge, AppTheme::onSurface, AppTheme::secondaryTextOpacity);
    heading->setContentsMargins(kHeadingIndent, kSectionSpacing, 0, 0);
    list_->insertWidget(list_->count() - 1, heading);
    addContent(content);
}

void SettingsTabPage::addContent(QWidget *content)
{
    // Before the closing stretch, which keeps short lists at the top.
    list_->insertWidget(list_->count() - 1, content);
}

} // namespace orvane
