/*
 * Builds the application's dark look from the AppTheme colours and installs it. apply() is the
 * entry point: it warns about missing fonts, then sets the font, the palette and the style sheet
 * on the application. The palette serves what is painted through Qt's colour roles, the sheet
 * serves the widget classes and button variants it names, and both draw on the same colour
 * constants. withOpacity() derives the fainter shades, and css() writes colours in the sheet's
 * syntax.
 */
#include "ui/theme/app_theme.h"

#include "core/logging/app_logger.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_typography.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

namespace orvane {

namespace {

QPalette darkPalette()
{
    QPalette palette;
    // Writes the colour to every group, so active, inactive and disabled widgets start out the
    // same.
    const auto set = [&palette](QPalette::ColorRole role, QRgb colour) {
        palette.setColor(QPalette::All, role, QColor::fromRgba(colour));
    };
    set(QPalette::Window, AppTheme::pageBackground);
    set(QPalette::WindowText, AppTheme::onSurface);
    set(QPalette::Base, AppTheme::fieldFill);
    set(QPalette::AlternateBase, AppTheme::surface);
    set(QPalette::Text, AppTheme::onSurface);
    set(QPalette::PlaceholderText, AppTheme::withOpacity(AppTheme::onSurface, 0.4).rgba());
    set(QPalette::Button, AppTheme::surface);
    set(QPalette::ButtonText, AppTheme::onSurface);
    set(QPalette::BrightText, AppTheme::onBackground);
    set(QPalette::Highlight, AppTheme::primary);
    set(QPalette::HighlightedText, AppTheme::onPrimary);
    set(QPalette::ToolTipBase, AppTheme::fieldFill);
    set(QPalette::ToolTipText, AppTheme::onSurface);
    set(QPalette::Link, AppTheme::primary);
    // The disabled colours must come after the set() calls, which write the Disabled group too and
    // would overwrite them. The 0.38 matches %faint in the style sheet, so disabled text looks
    // alike whether the palette or the sheet colours it; change the two together.
    const QColor faint = AppTheme::withOpacity(AppTheme::onSurface, 0.38);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, faint);
    palette.setColor(QPalette::Disabled, QPalette::Text, faint);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, faint);
    return palette;
}

} // namespace

// Scales the alpha the colour already has instead of replacing it: a colour at 0.5 with an opacity
// of 0.4 ends at 0.2. The top byte of `colour` is read as alpha, so a value written without it
// comes out fully transparent.
QColor AppTheme::withOpacity(QRgb colour, double opacity)
{
    QColor c = QColor::fromRgba(colour);
    c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
    return c;
}

QString AppTheme::css(QRgb colour, double opacity)
{
    const QColor c = withOpacity(colour, opacity);
    // The fourth number is alpha from 0 to 255, not a fraction: an opaque colour at opacity 0.15
    // is written with 38.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Fills a template whose %names stand for colours. Where rules overlap, the more specific one
// wins: the icon rule that also names buttonSize outranks the plain size rules, so an icon button
// keeps its 6px padding at either size. Qt matches these properties when it polishes a widget, so
// one changed later shows only after the widget is polished again.
QString AppTheme::styleSheet()
{
    // Buttons carry their variant and size as dynamic properties set by AppButton; everything else is
    // styled by class.
    QString sheet = QStringLiteral(R"(
QToolTip { background: %field; color: %onSurface; border: none; padding: 4px 8px; }
QLineEdit, QPlainTextEdit, QTextEdit {
  background: %field; border: none; border-radius: 8px; padding: 8px 16px;
  selection-background-color: %primary; selection-color: %onPrimary;
}
QLineEdit:disabled, QPlainTextEdit:disabled { color: %faint; }
QComboBox { background: %field; border: none; border-radius: 8px; padding: 6px 12px; }
QComboBox QAbstractItemView { background: %surface; selection-background-color: %primaryTint; }
QComboBox::drop-down { border: none; background: transparent; width: 32px; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }
QScrollBar::handle:vertical { background: %handle; border-radius: 3px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QPushButton { font-weight: 600; border-radius: 8px; }
QPushButton[variant="primary"] { background: %primary; color: %onPrimary; border: none; }
QPushButton[variant="primary"]:hover { background: %primaryHover; }
QPushButton[variant="primary"]:disabled { background: %primaryDisabled; color: %onPrimaryDisabled; }
QPushButton[variant="secondary"] { background: transparent; color: %primary; border: 1px solid %primary; }
QPushButton[variant="secondary"]:hover, QPushButton[variant="text"]:hover, QPushButton[variant="icon"]:hover {
  background: %primaryTint;
}
QPushButton[variant="secondary"]:disabled { color: %faint; border-color: %faint; }
QPushButton[variant="text"] { background: transparent; color: %primary; border: none; }
QPushButton[variant="text"]:disabled { color: %faint; }
QPushButton[variant="icon"] { background: transparent; border: none; border-radius: 18px; padding: 6px; }
QPushButton[buttonSize="medium"] { padding: 12px 24px; min-height: 24px; font-size: 14px; }
QPushButton[buttonSize="small"] { padding: 6px 12px; min-height: 20px; font-size: 13px; }
QPushButton[variant="icon"][buttonSize] { padding: 6px; min-height: 0; }
QPushButton[tone="destructive"] { background: %error; color: %onError; }
)");
    // Replaced from top to bottom. The inserted rgba() text holds no percent sign, so a later pass
    // cannot alter an earlier result. A %name used in the sheet but absent from this list would
    // stay in it as plain text and spoil its rule.
    const QList<std::pair<QString, QString>> values{
        {QStringLiteral("%onSurface"), css(onSurface)},
        {QStringLiteral("%page"), css(pageBackground)},
        {QStringLiteral("%surface"), css(surface)},
        {QStringLiteral("%field"), css(fieldFill)},
        {QStringLiteral("%primaryTint"), css(primary, 0.15)},
        {QStringLiteral("%primaryHover"), css(primary, 0.85)},
        {QStringLiteral("%primaryDisabled"), css(primary, 0.35)},
        {QStringLiteral("%onPrimaryDisabled"), css(onPrimary, 0.5)},
        {QStringLiteral("%onPrimary"), css(onPrimary)},
        {QStringLiteral("%primary"), css(primary)},
        {QStringLiteral("%faint"), css(onSurface, 0.38)},
        {QStringLiteral("%handle"), css(onSurface, 0.25)},
        {QStringLiteral("%onError"), css(onError)},
        {QStringLiteral("%error"), css(error)},
    };
    // Longer names first in the list above, so "%primaryTint" is not taken for "%primary" + "Tint".
    for (const auto &[name, value] : values)
        sheet.replace(name, value);
    return sheet;
}

void AppTheme::apply(QApplication &application, AppLogger &logger)
{
    // A missing font is logged and start-up goes on. The font database needs a running application
    // object, which the `application` argument ensures.
    if (!QFontDatabase::families().contains(AppTypography::kFamily))
        logger.warning(
            QStringLiteral("Theme: the Inter typeface is not installed (Debian package fonts-inter); "
                           "using the system's sans-serif"));
    if (!AppIcons::available())
        logger.warning(QStringLiteral("Theme: the Material Icons font is not installed (Debian package "
                                      "fonts-material-design-icons-iconfont); icons will be missing"));
    QFont base = AppTypography::font(TextStyle::bodyMedium);
    // Replaces only the families, tried in this order, and keeps the other attributes of
    // bodyMedium. Without the later names, Qt would choose the substitute for a missing first
    // family by itself.
    base.setFamilies({AppTypography::kFamily, QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    application.setFont(base);
    application.setPalette(darkPalette());
    application.setStyleSheet(styleSheet());
}

} // namespace orvane
