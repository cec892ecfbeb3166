#include "ui/controls/app_empty_state.h"

#include "ui/controls/app_button.h"
#include "ui/controls/text_label.h"
#include "ui/theme/app_theme.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 64;
constexpr int kPadding = 32;

} // namespace

AppEmptyState::AppEmptyState(Options options, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(new IconLabel(options.icon, kIconSize, AppTheme::onSurface, AppTheme::faintOpacity), 0,
                      Qt::AlignHCenter);
    column->addSpacing(8);
    if (!options.title.isEmpty()) {
        auto *title = new TextLabel(options.title, TextStyle::headlineSmall);
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        column->addWidget(title);
    }
    auto *message = new TextLabel(options.message, TextStyle::bodyMedium, AppTheme::onSurface,
                                  AppTheme::secondaryTextOpacity);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);
    if (!options.actionLabel.isEmpty() && options.action) {
        column->addSpacing(16);
        auto *button = new AppButton({.label = options.actionLabel});
        connect(button, &QPushButton::clicked, this, std::move(options.action));
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

} // namespace orvane
