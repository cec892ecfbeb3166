#include "ui/controls/app_snackbar.h"

#include "ui/controls/app_button.h"
#include "ui/controls/text_label.h"
#include "ui/theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {

constexpr int kBottomMargin = 16;
constexpr int kSideMargin = 16;
constexpr int kMaximumWidth = 560;
constexpr int kIconSize = 20;
const auto kObjectName = QStringLiteral("AppSnackbar");

QRgb typeColour(AppSnackbarType type)
{
    switch (type) {
    case AppSnackbarType::success: return AppTheme::success;
    case AppSnackbarType::error: return AppTheme::error;
    case AppSnackbarType::info: return AppTheme::primary;
    }
    Q_UNREACHABLE();
    return AppTheme::primary;
}

AppIcon typeIcon(AppSnackbarType type)
{
    switch (type) {
    case AppSnackbarType::success: return AppIcon::checkCircle;
    case AppSnackbarType::error: return AppIcon::errorOutline;
    case AppSnackbarType::info: return AppIcon::infoOutline;
    }
    Q_UNREACHABLE();
    return AppIcon::infoOutline;
}

// White text on the coloured bar, for the action and the close button.
AppButton *whiteButton(AppButton::Options options)
{
    auto *button = new AppButton(std::move(options));
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: transparent; border: none; }"
                       "QPushButton:hover { background: rgba(255, 255, 255, 40); }"));
    return button;
}

} // namespace

AppSnackbar *AppSnackbar::show(QWidget *host, Options options)
{
    QWidget *window = host->window();
    if (AppSnackbar *shown = current(window))
        shown->dismiss();
    auto *bar = new AppSnackbar(window, std::move(options));
    bar->QFrame::show();
    bar->raise();
    return bar;
}

AppSnackbar *AppSnackbar::current(QWidget *host)
{
    const auto bars = host->window()->findChildren<AppSnackbar *>(kObjectName, Qt::FindDirectChildrenOnly);
    for (AppSnackbar *bar : bars) {
        if (!bar->isHidden())
            return bar;
    }
    return nullptr;
}

AppSnackbar::AppSnackbar(QWidget *window, Options options)
    : QFrame(window)
    , colour_(typeColour(options.type))
    , message_(new TextLabel(options.message, TextStyle::bodyMedium, AppTheme::onPrimary))
{
    setObjectName(kObjectName);
    setAccessibleName(options.message);
    message_->setWordWrap(true);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(12);
    row->addWidget(new IconLabel(typeIcon(options.type), kIconSize, AppTheme::onPrimary));
    row->addWidget(message_, 1);
    if (!options.actionLabel.isEmpty()) {
        auto *action = whiteButton(
            {.label = options.actionLabel, .variant = AppButtonVariant::text, .size = AppButtonSize::small});
        connect(action, &QPushButton::clicked, this, [this, onAction = std::move(options.onAction)] {
            dismiss();
            if (onAction)
                onAction();
        });
        row->addWidget(action);
        auto *close = whiteButton({.icon = AppIcon::close,
                                   .variant = AppButtonVariant::icon,
                                   .size = AppButtonSize::small,
                                   .accessibleName = QStringLiteral("Dismiss")});
        close->setIcon(AppIcon::close);
        connect(close, &QPushButton::clicked, this, &AppSnackbar::dismiss);
        row->addWidget(close);
    } else {
        expiry_.setSingleShot(true);
        expiry_.setInterval(kShownMilliseconds);
        connect(&expiry_, &QTimer::timeout, this, &AppSnackbar::dismiss);
        expiry_.start();
    }
    window->installEventFilter(this);
    place();
}

QString AppSnackbar::message() const
{
    return message_->text();
}

bool AppSnackbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void AppSnackbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), AppTheme::controlRadius, AppTheme::controlRadius);
    painter.fillPath(shape, QColor::fromRgba(colour_));
}

void AppSnackbar::place()
{
    const QWidget *window = parentWidget();
    const int width = qMin(kMaximumWidth, window->width() - 2 * kSideMargin);
    setFixedWidth(width);
    adjustSize();
    move((window->width() - width) / 2, window->height() - height() - kBottomMargin);
}

void AppSnackbar::dismiss()
{
    expiry_.stop();
    parentWidget()->removeEventFilter(this);
    hide();
    deleteLater();
}

} // namespace orvane
