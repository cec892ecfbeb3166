#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace orvane {

// The icons of every screen, drawn from one set: the Material Icons font that Debian ships
// (fonts-material-design-icons-iconfont), as glyphs tinted from the theme.
enum class AppIcon {
    accessibility,
    account,
    add,
    apps,
    arrowBack,
    autoAwesome, // sparkles: AI Enhanced
    bolt, // lightning: raw dictation
    book,
    check,
    checkCircle,
    chevronRight,
    close,
    cloudOff,
    compare,
    compareArrows,
    copy,
    delete_,
    doubleArrow,
    editNote, // note with pencil: quick note
    errorOutline,
    expandMore,
    googleMark, // a bold "G" in the interface font: the icon set has no brand marks
    history,
    hourglass,
    infoOutline,
    keyboard,
    logout,
    mic,
    micOff,
    note,
    refresh,
    search,
    searchOff,
    settings,
    snippet,
    stop,
    touchApp,
    update,
};

class AppIcons final
{
public:
    static inline const QString kFamily = QStringLiteral("Material Icons");

    // The glyph's text in the icon font.
    static QString glyph(AppIcon icon);
    // The font `icon` is drawn in at `pixelSize`: the icon font, or the interface font for a letter mark.
    static QFont font(AppIcon icon, int pixelSize);
    // The glyph drawn in `colour`, `pixelSize` across, sharp at the screen's scale.
    static QIcon icon(AppIcon icon, QColor colour, int pixelSize = 24);
    // Whether the icon font is installed (icons show as empty boxes otherwise).
    static bool available();
};

} // namespace orvane
