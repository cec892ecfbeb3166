#include "ui/controls/app_drop_down.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QWheelEvent>

namespace orvane {

namespace {

constexpr int kArrowSize = 20;
constexpr int kArrowInset = 8;

} // namespace

AppDropDown::AppDropDown(QWidget *parent)
    : QComboBox(parent)
{
    // Not focused by the wheel either, which would make the same turn change the choice.
    setFocusPolicy(Qt::StrongFocus);
}

void AppDropDown::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void AppDropDown::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    // The style sheet leaves the drop-down area empty; the arrow is the icon set's, tinted like text.
    QPainter painter(this);
    const QRect arrow(width() - kArrowSize - kArrowInset, (height() - kArrowSize) / 2, kArrowSize,
                      kArrowSize);
    const double opacity = isEnabled() ? AppTheme::mutedTextOpacity : AppTheme::faintOpacity;
    AppIcons::icon(AppIcon::expandMore, AppTheme::withOpacity(AppTheme::onSurface, opacity), kArrowSize)
        .paint(&painter, arrow);
}

} // namespace orvane
