#include "ui/controls/app_loading_indicator.h"

#include "ui/theme/app_theme.h"

namespace orvane {

namespace {

constexpr int kDiameter = 24;
constexpr qreal kStrokeWidth = 2.5;

} // namespace

AppLoadingIndicator::AppLoadingIndicator(QWidget *parent)
    : Spinner(kDiameter, kStrokeWidth, QColor::fromRgba(AppTheme::primary), parent)
{
    setAccessibleName(QStringLiteral("Loading"));
}

} // namespace orvane
