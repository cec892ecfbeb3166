/*
 * Maps each text style to a pixel size, weight and line height through one table that every lookup
 * here goes through. A style's normal font, its fixed-pitch counterpart and its paragraph spacing
 * therefore agree on the size.
 */
#include "ui/theme/app_typography.h"

#include <QFontDatabase>

namespace orvane {

namespace {

struct StyleSpec
{
    int pixelSize;
    QFont::Weight weight;
    double lineHeight;
};

StyleSpec spec(TextStyle style)
{
    switch (style) {
    case TextStyle::headlineLarge: return {28, QFont::Bold, 1.3};
    case TextStyle::headlineMedium: return {22, QFont::DemiBold, 1.3};
    case TextStyle::headlineSmall: return {18, QFont::DemiBold, 1.3};
    case TextStyle::bodyLarge: return {16, QFont::Normal, 1.5};
    case TextStyle::bodyMedium: return {14, QFont::Normal, 1.5};
    case TextStyle::bodySmall: return {12, QFont::Normal, 1.5};
    case TextStyle::labelLarge: return {14, QFont::DemiBold, 1.4};
    case TextStyle::labelMedium: return {12, QFont::DemiBold, 1.4};
    }
    // Each enumerator returns inside the switch. Leaving out a default label lets the compiler
    // warn when a new style has no row.
    Q_UNREACHABLE();
    return {14, QFont::Normal, 1.5};
}

} // namespace

QFont AppTypography::font(TextStyle style)
{
    const StyleSpec s = spec(style);
    QFont font(kFamily);
    font.setPixelSize(s.pixelSize);
    font.setWeight(s.weight);
    return font;
}

QFont AppTypography::monospace(TextStyle style)
{
    // Only the size comes from the style; family and weight stay the system's.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(spec(style).pixelSize);
    return font;
}

double AppTypography::lineHeight(TextStyle style)
{
    return spec(style).lineHeight;
}

int AppTypography::pixelSize(TextStyle style)
{
    return spec(style).pixelSize;
}

} // namespace orvane
