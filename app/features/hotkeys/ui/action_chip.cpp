/*
 * Styles a push button as a tinted chip whose text, fill and hover fill derive from the one colour
 * passed in, the fills differing in opacity.
 */
#include "features/hotkeys/ui/action_chip.h"

#include "ui/theme/app_theme.h"

namespace orvane {

namespace {

constexpr int kTextSize = 12;
constexpr double kFillOpacity = 0.15;
constexpr double kHoverFillOpacity = 0.25;

} // namespace

ActionChip::ActionChip(const QString &text, QRgb colour, QWidget *parent)
    : QPushButton(text, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    // Each `arg` call fills the lowest marks still open, so the calls must keep this order: text
    // colour and fill, radius, text size, hover fill.
    setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: %3px;"
                                 " padding: 4px 8px; font-size: %4px; font-weight: 600; min-height: 0; }"
                                 " QPushButton:hover { background: %5; }")
                      .arg(AppTheme::css(colour), AppTheme::css(colour, kFillOpacity))
                      .arg(AppTheme::controlRadius)
                      .arg(kTextSize)
                      .arg(AppTheme::css(colour, kHoverFillOpacity)));
}

} // namespace orvane
