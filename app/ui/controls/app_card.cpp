/*
 * Paints a rounded card around one content widget and, when tappable, turns a left click or an
 * activating key into tapped(). Mouse events record hover and press in two flags and ask for a
 * repaint, and paintEvent derives the tint from them. The same cardRect bounds both the painted
 * shape and the area where a release counts.
 */
#include "ui/controls/app_card.h"

#include "ui/theme/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr double kHoverTint = 0.04;
constexpr double kPressTint = 0.10;

} // namespace

AppCard::AppCard(QWidget *content, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("AppCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // Works through layout(), so the layout must be installed first.
    applyMargins();
    if (content)
        setContent(content);
}

void AppCard::setContent(QWidget *content)
{
    auto *box = static_cast<QVBoxLayout *>(layout());
    // Removing an item from the layout does not delete its widget, so both are deleted here. The
    // previous content is gone afterwards: pointers to it dangle, and the widget passed in must
    // not be the one already shown.
    while (QLayoutItem *item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    box->addWidget(content);
}

void AppCard::setPadding(int padding)
{
    padding_ = padding;
    applyMargins();
}

void AppCard::setBorderColour(std::optional<QColor> colour)
{
    borderColour_ = colour;
    update();
}

void AppCard::setTappable(bool tappable)
{
    tappable_ = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    // With this attribute Qt repaints the widget when the mouse enters or leaves.
    setAttribute(Qt::WA_Hover, tappable);
}

void AppCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(cardRect(), AppTheme::cardRadius, AppTheme::cardRadius);
    painter.fillPath(shape, QColor::fromRgba(AppTheme::surface));
    // hovered_ is also tracked on a card that is not tappable, so tappable_ is tested here. A
    // press takes the stronger tint in place of the hover tint.
    if (tappable_ && (hovered_ || pressed_))
        painter.fillPath(shape,
                         AppTheme::withOpacity(AppTheme::onSurface, pressed_ ? kPressTint : kHoverTint));
    // Just one outline is drawn: a border colour that has been set takes precedence over the focus
    // outline.
    if (borderColour_) {
        painter.setPen(QPen(*borderColour_, 1));
        painter.drawPath(shape);
    } else if (tappable_ && hasFocus()) {
        painter.setPen(QPen(AppTheme::withOpacity(AppTheme::primary, 0.6), 1));
        painter.drawPath(shape);
    }
}

void AppCard::enterEvent(QEnterEvent *event)
{
    hovered_ = true;
    update();
    QFrame::enterEvent(event);
}

void AppCard::leaveEvent(QEvent *event)
{
    hovered_ = false;
    // A release that arrives after the mouse has left then emits nothing.
    pressed_ = false;
    update();
    QFrame::leaveEvent(event);
}

void AppCard::mousePressEvent(QMouseEvent *event)
{
    if (!tappable_ || event->button() != Qt::LeftButton) {
        // The base class ignores the event, which lets a parent widget handle the press.
        QFrame::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    update();
}

void AppCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (!tappable_ || event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    // A tap needs both the press and the release on this card: dragging off the painted shape
    // before letting go cancels it, and so does releasing in the margin around it.
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (wasPressed && cardRect().contains(event->position()))
        emit tapped();
}

void AppCard::keyPressEvent(QKeyEvent *event)
{
    // Key_Return is the main key and Key_Enter the one on the keypad. Other keys go on to the base
    // class.
    const bool activates
        = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (tappable_ && activates) {
        emit tapped();
        return;
    }
    QFrame::keyPressEvent(event);
}

QRectF AppCard::cardRect() const
{
    // Half a pixel in, so the 1-pixel outline falls on whole pixels.
    return QRectF(rect()).adjusted(AppTheme::cardMargin + 0.5, AppTheme::cardMargin + 0.5,
                                   -AppTheme::cardMargin - 0.5, -AppTheme::cardMargin - 0.5);
}

void AppCard::applyMargins()
{
    // The card is painted cardMargin inside the widget, so adding it makes the padding count from
    // the visible edge: a margin of 4 and a padding of 16 would inset the content by 20.
    const int inset = AppTheme::cardMargin + padding_;
    layout()->setContentsMargins(inset, inset, inset, inset);
}

} // namespace orvane
