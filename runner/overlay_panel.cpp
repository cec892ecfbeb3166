#include "overlay_panel.h"

#include "launch/graphical_session.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {

constexpr qreal kCornerRadius = 18;
// A dark, nearly opaque heads-up background.
const QColor kBackground(28, 28, 30, 235);

// A Wayland compositor's X11 window manager focuses every managed window it maps, whatever it asks; one
// that bypasses the window manager (a utility window, as a tool window is) is shown on top without the
// focus. An X11 window manager keeps the managed panel on top and unfocused as asked.
Qt::WindowFlags panelWindowFlags()
{
    Qt::WindowFlags flags
        = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    if (QGuiApplication::platformName() == QLatin1String("xcb")
        && GraphicalSession::detect(QProcessEnvironment::systemEnvironment())
            == GraphicalSession::Kind::wayland)
        flags |= Qt::X11BypassWindowManagerHint;
    return flags;
}

} // namespace

OverlayPanel::OverlayPanel(QWidget *parent)
    : QWidget(parent, panelWindowFlags())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Orvane dictation"));
}

void OverlayPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(outline, kBackground);
}

void OverlayPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void OverlayPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (dragOffset_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *dragOffset_);
}

void OverlayPanel::mouseReleaseEvent(QMouseEvent *)
{
    dragOffset_.reset();
}

} // namespace orvane
