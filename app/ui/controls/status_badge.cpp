/*
 * Draws the session status as a coloured dot, with a tinted pill and words around it unless the
 * badge is compact. A status enters through the badge's setStatus, which passes it to the dot and
 * the label; both painters take their colour from the one static colour function. The dot's
 * animation depends on both status and visibility, so a change of either goes through updatePulse.
 */
#include "ui/controls/status_badge.h"

#include "ui/controls/text_label.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace orvane {

namespace {

constexpr double kPillTint = 0.15;

} // namespace

PulsingDot::PulsingDot(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kDiameter, kDiameter);
    pulse_.setStartValue(kLowestOpacity);
    pulse_.setEndValue(1.0);
    pulse_.setDuration(kPulseMilliseconds);
    pulse_.setEasingCurve(QEasingCurve::InOutSine);
    // Back and forth without end: reverse direction at each end of a run.
    connect(&pulse_, &QVariantAnimation::finished, this, [this] {
        pulse_.setDirection(pulse_.direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                              : QAbstractAnimation::Forward);
        // A restart begins at the end that the direction names: 0.4 to 1.0 in 800 ms, then 1.0 to
        // 0.4, so a full pulse takes 1600 ms.
        pulse_.start();
    });
    connect(&pulse_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void PulsingDot::setStatus(AppStatus status)
{
    status_ = status;
    updatePulse();
    update();
}

double PulsingDot::opacity() const
{
    // A stopped animation keeps its last value, so a dot stopped at 0.6 would stay faint if the
    // state were not asked first.
    return isPulsing() ? pulse_.currentValue().toDouble() : 1.0;
}

QSize PulsingDot::sizeHint() const
{
    return {kDiameter, kDiameter};
}

void PulsingDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(StatusBadge::colour(status_), opacity()));
    painter.drawEllipse(QRectF(rect()));
}

void PulsingDot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updatePulse();
}

void PulsingDot::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updatePulse();
}

bool PulsingDot::shouldPulse() const
{
    return isVisible() && (status_ == AppStatus::recording || status_ == AppStatus::processing);
}

void PulsingDot::updatePulse()
{
    if (!shouldPulse()) {
        pulse_.stop();
        return;
    }
    // Going from recording to processing leaves the run alone, so the pulse does not jump.
    if (isPulsing())
        return;
    // The last run may have been stopped on its way back.
    pulse_.setDirection(QAbstractAnimation::Forward);
    pulse_.start();
}

StatusBadge::StatusBadge(bool compact, QWidget *parent)
    : QWidget(parent)
    , compact_(compact)
    , dot_(new PulsingDot)
{
    auto *row = new QHBoxLayout(this);
    row->setSpacing(4);
    // The layout makes the badge the parent of the dot, which was created without one.
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    if (compact_) {
        row->setContentsMargins(0, 0, 0, 0);
    } else {
        row->setContentsMargins(8, 4, 8, 4);
        label_ = new TextLabel(QString(), TextStyle::labelMedium);
        row->addWidget(label_);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Runs last because it fills the dot and label made above.
    setStatus(AppStatus::idle);
}

void StatusBadge::setStatus(AppStatus status)
{
    status_ = status;
    dot_->setStatus(status);
    setAccessibleName(label(status));
    if (label_) {
        label_->setText(label(status));
        label_->setColour(colour(status));
    }
    update();
}

QString StatusBadge::text() const
{
    return label(status_);
}

QRgb StatusBadge::colour(AppStatus status)
{
    switch (status) {
    case AppStatus::idle: return AppTheme::idle;
    case AppStatus::recording: return AppTheme::recording;
    case AppStatus::processing: return AppTheme::processing;
    case AppStatus::done: return AppTheme::success;
    case AppStatus::error: return AppTheme::error;
    }
    Q_UNREACHABLE();
    return AppTheme::idle;
}

void StatusBadge::paintEvent(QPaintEvent *)
{
    if (compact_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(colour(status_), kPillTint));
    const QRectF pill(rect());
    // Half the height as radius rounds the ends fully: 24 high gives 12.
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
}

} // namespace orvane
