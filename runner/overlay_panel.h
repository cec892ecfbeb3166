#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

namespace orvane {

// The overlay's window: a frameless, always-on-top tool window with a dark rounded background that
// never takes the keyboard focus, so the application being dictated into stays active. It can be
// dragged by its background.
class OverlayPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit OverlayPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Where the pointer grabbed the panel, relative to its top-left corner, while a drag lasts.
    std::optional<QPoint> dragOffset_;
};

} // namespace orvane
