/*
 * Draws icons as text. An AppIcon becomes a code point, glyph() wraps it in a one-character
 * string, font() picks the typeface that holds it, and icon() paints the two into a pixmap plus a
 * faded one for the disabled state. Code that draws the text itself must take glyph() and font()
 * for the same icon, since the letter mark uses another typeface.
 */
#include "ui/theme/app_icons.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace orvane {

namespace {

// Code points of the Material Icons font.
char16_t codePoint(AppIcon icon)
{
    // There is no default case, so the compiler can warn about an enumerator without a code point.
    // Each value fits one char16_t, which glyph() needs for its single QChar.
    switch (icon) {
    case AppIcon::accessibility: return 0xe84e;
    case AppIcon::account: return 0xe853;
    case AppIcon::add: return 0xe145;
    case AppIcon::apps: return 0xe5c3;
    case AppIcon::arrowBack: return 0xe5c4;
    case AppIcon::autoAwesome: return 0xe65f;
    case AppIcon::bolt: return 0xea0b;
    case AppIcon::book: return 0xea19;
    case AppIcon::check: return 0xe5ca;
    case AppIcon::checkCircle: return 0xe86c;
    case AppIcon::chevronRight: return 0xe5cc;
    case AppIcon::close: return 0xe5cd;
    case AppIcon::cloudOff: return 0xe2c1;
    case AppIcon::compare: return 0xe3b9;
    case AppIcon::compareArrows: return 0xe915;
    case AppIcon::copy: return 0xe14d;
    case AppIcon::delete_: return 0xe872;
    case AppIcon::doubleArrow: return 0xe8d4;
    case AppIcon::editNote: return 0xe745;
    case AppIcon::errorOutline: return 0xe001;
    case AppIcon::expandMore: return 0xe5cf;
    case AppIcon::googleMark: return u'G';
    case AppIcon::history: return 0xe889;
    case AppIcon::hourglass: return 0xe88b;
    case AppIcon::infoOutline: return 0xe88f;
    case AppIcon::keyboard: return 0xe312;
    case AppIcon::logout: return 0xe9ba;
    case AppIcon::mic: return 0xe029;
    case AppIcon::micOff: return 0xe02b;
    case AppIcon::note: return 0xe06f;
    case AppIcon::refresh: return 0xe5d5;
    case AppIcon::search: return 0xe8b6;
    case AppIcon::searchOff: return 0xea76;
    case AppIcon::settings: return 0xe8b8;
    case AppIcon::snippet: return 0xf1c6;
    case AppIcon::stop: return 0xe047;
    case AppIcon::touchApp: return 0xe913;
    case AppIcon::update: return 0xe923;
    }
    Q_UNREACHABLE();
    return 0;
}

} // namespace

QString AppIcons::glyph(AppIcon icon)
{
    return QString(QChar(codePoint(icon)));
}

QFont AppIcons::font(AppIcon icon, int pixelSize)
{
    if (icon == AppIcon::googleMark) {
        // The size below is rounded down: 24 gives 216 / 10 = 21 pixels.
        QFont letter = QGuiApplication::font();
        // A capital fills about 70% of the pixel size; the mark should fill the icon's box like a glyph.
        letter.setPixelSize(pixelSize * 9 / 10);
        letter.setWeight(QFont::Bold);
        return letter;
    }
    QFont font(kFamily);
    font.setPixelSize(pixelSize);
    // Keeps Qt from taking a missing glyph from another family, where the same private-use code
    // point could be a different picture.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QIcon AppIcons::icon(AppIcon icon, QColor colour, int pixelSize)
{
    const qreal scale = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The pixmap is sized in device pixels but painted in logical ones: 24 at a scale of 1.5 makes
    // 36 by 36 pixels, and the ratio set next spreads the 24-wide rectangle over all of them.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(icon, pixelSize));
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, glyph(icon));
    painter.end();
    QIcon result(pixmap);
    // A disabled button draws its icon faded rather than in Qt's grey wash.
    QPixmap faded(pixmap.size());
    // `pixmap.size()` is in device pixels, so this copy needs the same ratio; without it the
    // drawing would fill only a corner on a scaled screen.
    faded.setDevicePixelRatio(scale);
    faded.fill(Qt::transparent);
    QPainter fader(&faded);
    fader.setOpacity(0.4);
    fader.drawPixmap(0, 0, pixmap);
    fader.end();
    result.addPixmap(faded, QIcon::Disabled);
    return result;
}

bool AppIcons::available()
{
    return QFontDatabase::families().contains(kFamily);
}

} // namespace orvane
