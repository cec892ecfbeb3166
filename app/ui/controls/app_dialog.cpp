#include "ui/controls/app_dialog.h"

#include "ui/controls/app_button.h"
#include "ui/controls/text_label.h"
#include "ui/theme/app_theme.h"

#include <QCloseEvent>
#include <QCoroSignal>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace orvane {

namespace {

constexpr int kPadding = 24;
constexpr int kMinimumWidth = 360;
constexpr int kMaximumWidth = 520;

QString confirmText(const AppDialog::Options &options)
{
    if (!options.confirmLabel.isEmpty())
        return options.confirmLabel;
    return options.type == AppDialogType::info ? QStringLiteral("OK") : QStringLiteral("Confirm");
}

// Carries the dialog's answer to the awaiting coroutine. It lives in the coroutine, not in the dialog,
// so the coroutine resumes even when the dialog is destroyed under it.
class AnswerRelay final : public QObject
{
    Q_OBJECT

signals:
    void ready(std::optional<bool> answer);
};

} // namespace

QCoro::Task<std::optional<bool>> AppDialog::show(QWidget *parent, Options options)
{
    auto relay = std::make_unique<AnswerRelay>();
    QPointer<AppDialog> dialog = new AppDialog(parent, std::move(options));
    connect(dialog, &AppDialog::answered, relay.get(), &AnswerRelay::ready);
    connect(dialog, &QObject::destroyed, relay.get(),
            [relay = relay.get()] { emit relay->ready(std::nullopt); });
    dialog->open();
    const std::optional<bool> answer = co_await qCoro(relay.get(), &AnswerRelay::ready);
    co_return answer;
}

AppDialog::AppDialog(QWidget *parent, Options options)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(options.title);
    if (options.width > 0) {
        setFixedWidth(options.width);
    } else {
        setMinimumWidth(kMinimumWidth);
        setMaximumWidth(kMaximumWidth);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(16);
    auto *title = new TextLabel(options.title, TextStyle::headlineSmall);
    title->setWordWrap(true);
    layout->addWidget(title);
    if (options.content) {
        layout->addWidget(options.content);
    } else if (!options.message.isEmpty()) {
        auto *message = new TextLabel(options.message, TextStyle::bodyMedium, AppTheme::onSurface,
                                      AppTheme::mutedTextOpacity);
        message->setWordWrap(true);
        layout->addWidget(message);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (options.type != AppDialogType::info) {
        auto *cancel = new AppButton(
            {.label = options.cancelLabel.isEmpty() ? QStringLiteral("Cancel") : options.cancelLabel,
             .variant = AppButtonVariant::text,
             .size = AppButtonSize::small});
        connect(cancel, &QPushButton::clicked, this, [this] { answer(false); });
        buttons->addWidget(cancel);
    }
    confirm_ = new AppButton({.label = confirmText(options), .size = AppButtonSize::small});
    confirm_->setDestructive(options.type == AppDialogType::destructive);
    confirm_->setDefault(true);
    connect(confirm_, &QPushButton::clicked, this, [this, acceptWhen = std::move(options.acceptWhen)] {
        if (!acceptWhen || acceptWhen())
            answer(true);
    });
    buttons->addWidget(confirm_);
    layout->addLayout(buttons);

    // Escape rejects: the same as Cancel.
    connect(this, &QDialog::rejected, this, [this] { answer(false); });
}

void AppDialog::answer(std::optional<bool> value)
{
    if (answered_)
        return;
    answered_ = true;
    emit answered(value);
    if (isVisible())
        done(value.value_or(false) ? Accepted : Rejected);
}

void AppDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AppTheme::cardRadius,
                         AppTheme::cardRadius);
    painter.fillPath(shape, QColor::fromRgba(AppTheme::surface));
    painter.setPen(QPen(AppTheme::withOpacity(AppTheme::onSurface, 0.12), 1));
    painter.drawPath(shape);
}

void AppDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Rounded corners without relying on a compositor for transparency.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), AppTheme::cardRadius, AppTheme::cardRadius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void AppDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QWidget *owner = parentWidget()) {
        const QWidget *window = owner->window();
        move(window->geometry().center() - rect().center());
    }
}

void AppDialog::closeEvent(QCloseEvent *event)
{
    // Closed by the window system rather than by one of its buttons: no answer.
    answer(std::nullopt);
    QDialog::closeEvent(event);
}

} // namespace orvane

#include "app_dialog.moc"
