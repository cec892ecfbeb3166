/*
 * Watches a widget's show and hide events and runs the action at once on a show, then on each
 * timeout until a hide. Events are passed on, so the widget handles them as usual.
 */
#include "ui/controls/while_shown_timer.h"

#include <QEvent>
#include <QWidget>

namespace orvane {

WhileShownTimer::WhileShownTimer(QWidget *widget, std::chrono::milliseconds interval,
                                 std::function<void()> action)
    : QObject(widget)
    , action_(std::move(action))
{
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, [this] { action_(); });
    widget->installEventFilter(this);
}

bool WhileShownTimer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        action_();
        timer_.start();
    } else if (event->type() == QEvent::Hide) {
        timer_.stop();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvane
