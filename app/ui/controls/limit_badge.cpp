/*
 * Draws a count as a label on a tinted pill. `showCount` picks one colour for both: the label gets
 * it directly, while the pill reads the stored copy when the widget is next painted.
 */
#include "ui/controls/limit_badge.h"

#include "ui/controls/text_label.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace orvane {

namespace {

constexpr double kPillTint = 0.15;

} // namespace

LimitBadge::LimitBadge(QWidget *parent)
    : QWidget(parent)
    , label_(new TextLabel(QString(), TextStyle::labelMedium, AppTheme::primary))
    , colour_(AppTheme::primary)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(label_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LimitBadge::showCount(const QString &text, bool atLimit)
{
    colour_ = atLimit ? AppTheme::quickNote : AppTheme::primary;
    label_->setText(text);
    label_->setColour(colour_);
    setAccessibleName(text);
    // The pill is painted by this widget and not by the label, so a changed colour needs a repaint
    // here as well.
    update();
}

QString LimitBadge::text() const
{
    return label_->text();
}

void LimitBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::withOpacity(colour_, kPillTint));
    const QRectF pill(rect());
    // Half the height as the radius makes the ends semicircles: a pill 24 high gets a radius of
    // 12.
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
}

} // namespace orvane
