#pragma once

#include <QFont>

namespace orvane {

// The type scale of every screen, in the Inter typeface. Sizes are device-independent pixels.
enum class TextStyle {
    headlineLarge,
    headlineMedium,
    headlineSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
};

class AppTypography final
{
public:
    static inline const QString kFamily = QStringLiteral("Inter");

    static QFont font(TextStyle style);
    // The system's fixed-pitch face at `style`'s size, for text the user copies as it is (configuration
    // lines, commands).
    static QFont monospace(TextStyle style);
    // Line height as a multiple of the font size, for text views that lay out paragraphs.
    static double lineHeight(TextStyle style);
    static int pixelSize(TextStyle style);
};

} // namespace orvane
