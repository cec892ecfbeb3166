#include "ui/controls/pill_label.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/app_typography.h"

namespace orvane {

namespace {

constexpr double kFillOpacity = 0.15;

} // namespace

PillLabel::PillLabel(const QString &text, QRgb colour, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setFont(AppTypography::font(TextStyle::labelMedium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const int radius = (fontMetrics().height() + 4) / 2;
    setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; padding: 2px 8px; }")
            .arg(AppTheme::css(colour), AppTheme::css(colour, kFillOpacity))
            .arg(radius));
}

} // namespace orvane
