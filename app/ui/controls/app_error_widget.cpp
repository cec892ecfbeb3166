#include "ui/controls/app_error_widget.h"

#include "ui/controls/app_button.h"
#include "ui/controls/text_label.h"
#include "ui/theme/app_theme.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 48;

} // namespace

AppErrorWidget::AppErrorWidget(const QString &message, QWidget *parent)
    : QWidget(parent)
    , message_(new TextLabel(message, TextStyle::bodyLarge))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(new IconLabel(AppIcon::errorOutline, kIconSize, AppTheme::error), 0, Qt::AlignHCenter);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    column->addWidget(message_);
    auto *retry = new AppButton(
        {.label = QStringLiteral("Retry"), .icon = AppIcon::refresh, .variant = AppButtonVariant::secondary});
    connect(retry, &QPushButton::clicked, this, &AppErrorWidget::retryRequested);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Whatever it sits on (a page, a card) shows through.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void AppErrorWidget::setMessage(const QString &message)
{
    message_->setText(message);
}

} // namespace orvane
