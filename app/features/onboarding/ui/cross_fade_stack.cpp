/*
 * Switches pages at once and lays a picture of the old page over the new one, fading that picture
 * from opacity 1 to 0. fadeTo() takes the picture and starts the animation, whose values set the
 * opacity, and finishFade() removes the picture at the end or before the next change.
 */
#include "features/onboarding/ui/cross_fade_stack.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>

namespace orvane {

CrossFadeStack::CrossFadeStack(QWidget *parent)
    : QStackedWidget(parent)
{
    fade_.setDuration(kFadeMilliseconds);
    fade_.setStartValue(1.0);
    fade_.setEndValue(0.0);
    fade_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (snapshot_)
            static_cast<QGraphicsOpacityEffect *>(snapshot_->graphicsEffect())->setOpacity(value.toDouble());
    });
    connect(&fade_, &QVariantAnimation::finished, this, &CrossFadeStack::finishFade);
}

void CrossFadeStack::fadeTo(int index)
{
    if (index == currentIndex())
        return;
    finishFade();
    // While the stack is not on screen there is nothing to fade, so the page just changes.
    if (isVisible() && currentWidget()) {
        snapshot_ = new QLabel(this);
        snapshot_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Must come before setCurrentIndex(), after which currentWidget() is the new page.
        snapshot_->setPixmap(currentWidget()->grab());
        snapshot_->setGeometry(currentWidget()->geometry());
        snapshot_->setGraphicsEffect(new QGraphicsOpacityEffect(snapshot_));
    }
    setCurrentIndex(index);
    if (snapshot_) {
        snapshot_->show();
        snapshot_->raise();
        fade_.start();
    }
}

void CrossFadeStack::finishFade()
{
    fade_.stop();
    // The pointer is null from here on, so a repeated call deletes nothing.
    delete std::exchange(snapshot_, nullptr);
}

} // namespace orvane
