#pragma once

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_typography.h"

#include <QLabel>

namespace orvane {

// A plain-text label in one of the type scale's styles and a theme colour. Plain text only, so words
// that came from outside (dictations, file and device names) are never read as markup.
class TextLabel final : public QLabel
{
    Q_OBJECT

public:
    TextLabel(const QString &text, TextStyle style, QRgb colour = AppTheme::onSurface, double opacity = 1.0,
              QWidget *parent = nullptr);

    void setColour(QRgb colour, double opacity = 1.0);
};

// An icon of the theme's set shown as a label, `pixelSize` across.
class IconLabel final : public QLabel
{
    Q_OBJECT

public:
    IconLabel(AppIcon icon, int pixelSize, QRgb colour, double opacity = 1.0, QWidget *parent = nullptr);

    void setIcon(AppIcon icon);
    void setColour(QRgb colour, double opacity = 1.0);
};

} // namespace orvane
