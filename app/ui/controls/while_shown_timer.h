#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;

namespace orvane {

// Runs an action when a widget is shown and then at an interval for as long as it stays shown, so a
// hidden page costs no wake-ups (what lists use to show their items' ages again).
class WhileShownTimer final : public QObject
{
    Q_OBJECT

public:
    WhileShownTimer(QWidget *widget, std::chrono::milliseconds interval, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> action_;
    QTimer timer_;
};

} // namespace orvane
