#pragma once

#include <QColor>
#include <QString>

class QApplication;

namespace orvane {

class AppLogger;

// The application's one look: a dark palette, the colours that carry a meaning on every screen, and the
// style sheet generated from them. No colour literal lives outside this class.
class AppTheme final
{
public:
    // Roles of the dark palette (ARGB).
    static constexpr QRgb primary = 0xFF6C63FF;
    static constexpr QRgb onPrimary = 0xFFFFFFFF;
    static constexpr QRgb secondary = 0xFF03DAC6;
    static constexpr QRgb onSecondary = 0xFF000000;
    static constexpr QRgb error = 0xFFCF6679;
    static constexpr QRgb onError = 0xFF000000;
    static constexpr QRgb surface = 0xFF1A1A24;
    static constexpr QRgb onSurface = 0xFFE8E8ED;
    static constexpr QRgb background = 0xFF121212;
    static constexpr QRgb onBackground = 0xFFFFFFFF;
    static constexpr QRgb pageBackground = 0xFF0F0F14;
    static constexpr QRgb fieldFill = 0xFF252532;

    // Colours with a fixed meaning across screens.
    static constexpr QRgb success = 0xFF4CAF50; // done, granted, added
    static constexpr QRgb recording = 0xFFEF5350; // recording, removed
    static constexpr QRgb processing = 0xFFFFB74D;
    static constexpr QRgb idle = 0xFF9E9E9E;
    static constexpr QRgb quickNote = 0xFFFF9800; // quick notes, a store at its limit

    // Opacities of text and icons drawn over the surface.
    static constexpr double secondaryTextOpacity = 0.6;
    static constexpr double mutedTextOpacity = 0.7;
    static constexpr double faintOpacity = 0.3;

    static constexpr int cardRadius = 12;
    static constexpr int cardMargin = 8;
    static constexpr int controlRadius = 8;

    // `colour` with its alpha replaced by `opacity` (0..1).
    static QColor withOpacity(QRgb colour, double opacity);
    // "rgba(r, g, b, a)" for the style sheet.
    static QString css(QRgb colour, double opacity = 1.0);

    // Loads the typefaces, installs the palette and the style sheet. Missing typefaces are logged once
    // and replaced by the system's sans-serif and a text fallback for icons.
    static void apply(QApplication &application, AppLogger &logger);

    // The application style sheet; public so tests can check it parses and uses only theme colours.
    static QString styleSheet();
};

} // namespace orvane
