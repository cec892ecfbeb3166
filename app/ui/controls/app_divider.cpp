#include "ui/controls/app_divider.h"

#include "ui/theme/app_theme.h"

namespace orvane {

namespace {

constexpr double kDividerOpacity = 0.12;

} // namespace

AppDivider::AppDivider(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(1);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, AppTheme::withOpacity(AppTheme::onSurface, kDividerOpacity));
    setPalette(colours);
}

} // namespace orvane
