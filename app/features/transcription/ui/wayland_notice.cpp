#include "features/transcription/ui/wayland_notice.h"

#include "ui/controls/app_button.h"
#include "ui/controls/app_card.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 20;

} // namespace

WaylandNotice::WaylandNotice(bool pastesIntoWaylandWindows, QWidget *parent)
    : QWidget(parent)
{
    auto *text = new TextLabel(
        appText(pastesIntoWaylandWindows ? AppText::waylandSessionPastes : AppText::waylandSession),
        TextStyle::bodyMedium);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(text);
    if (pastesIntoWaylandWindows) {
        auto *bindings = new AppButton({.label = appText(AppText::showKeyBindings),
                                        .variant = AppButtonVariant::text,
                                        .size = AppButtonSize::small});
        connect(bindings, &QPushButton::clicked, this, &WaylandNotice::keyBindingsRequested);
        texts->addWidget(bindings, 0, Qt::AlignLeft);
    }
    auto *close = new AppButton({.icon = AppIcon::close,
                                 .variant = AppButtonVariant::icon,
                                 .size = AppButtonSize::small,
                                 .accessibleName = appText(AppText::dismiss)});
    connect(close, &QPushButton::clicked, this, &QWidget::hide);

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new IconLabel(AppIcon::infoOutline, kIconSize, AppTheme::processing), 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(close, 0, Qt::AlignTop);

    auto *card = new AppCard(content);
    card->setPadding(12);
    card->setBorderColour(AppTheme::withOpacity(AppTheme::processing, 0.4));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

} // namespace orvane
