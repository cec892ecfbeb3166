/*
 * Paints a row of bars with one wide bar for the current step. sizeHint() and paintEvent() use the
 * same widths and gaps, so a change in one has to be matched in the other.
 */
#include "features/onboarding/ui/progress_dots.h"

#include "ui/theme/app_theme.h"

#include <QPainter>

namespace orvane {

namespace {

constexpr int kHeight = 8;
constexpr int kGap = 3; // on each side of a bar
constexpr int kCurrentWidth = 24;
constexpr int kOtherWidth = 8;
constexpr double kOtherOpacity = 0.2;

} // namespace

ProgressDots::ProgressDots(int count, QWidget *parent)
    : QWidget(parent)
    , count_(count)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The index counts from 0 but is announced from 1: index 0 of 5 reads "Step 1 of 5".
void ProgressDots::setCurrent(int index)
{
    current_ = index;
    setAccessibleName(QStringLiteral("Step %1 of %2").arg(index + 1).arg(count_));
    update();
}

// For five steps the width is 24 + 4 * 8 + 5 * 2 * 3 = 86.
QSize ProgressDots::sizeHint() const
{
    return {kCurrentWidth + (count_ - 1) * kOtherWidth + count_ * 2 * kGap, kHeight};
}

void ProgressDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    int x = (width() - sizeHint().width()) / 2;
    for (int index = 0; index < count_; ++index) {
        const bool current = index == current_;
        const int barWidth = current ? kCurrentWidth : kOtherWidth;
        x += kGap;
        painter.setBrush(AppTheme::withOpacity(AppTheme::primary, current ? 1.0 : kOtherOpacity));
        // The radius is half the height, so an 8 wide bar becomes a circle.
        painter.drawRoundedRect(QRectF(x, 0, barWidth, kHeight), kHeight / 2.0, kHeight / 2.0);
        x += barWidth + kGap;
    }
}

} // namespace orvane
