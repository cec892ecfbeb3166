#include "ui/controls/app_logo.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {

// The installed icon, drawn on a 128 grid whose tile leaves 8 free on every side.
const QString kIconPath = QStringLiteral(":/packaging/org.brellix.Orvane.svg");
constexpr double kGrid = 128.0;
constexpr double kTileMargin = 8.0;

} // namespace

AppLogo::AppLogo(int size, int radius, QWidget *parent)
    : QWidget(parent)
    , radius_(radius)
{
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("Orvane"));
}

void AppLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.setClipPath(tile);
    // Scaled so that the icon's tile, not its transparent margin, fills the widget.
    const double scale = width() / (kGrid - 2 * kTileMargin);
    const int drawn = qRound(kGrid * scale);
    const int offset = qRound(-kTileMargin * scale);
    const QIcon icon(kIconPath);
    painter.drawPixmap(QRect(offset, offset, drawn, drawn),
                       icon.pixmap(QSize(drawn, drawn), devicePixelRatioF()));
}

} // namespace orvane
