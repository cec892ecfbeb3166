#pragma once

#include <QColor>
#include <QFrame>

#include <optional>

namespace orvane {

// A rounded panel on the card colour that groups a screen's content. A tappable card reports a click
// anywhere on it and shows hover and press feedback within its rounded shape.
class AppCard final : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kDefaultPadding = 16;

    // The card takes `content` as its only child, `padding` from its edge on every side.
    explicit AppCard(QWidget *content = nullptr, QWidget *parent = nullptr);

    void setContent(QWidget *content);
    void setPadding(int padding);
    // A 1-pixel outline in `colour`, or none.
    void setBorderColour(std::optional<QColor> colour);
    // Makes the card clickable (pointer cursor, feedback, `tapped`).
    void setTappable(bool tappable);

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRectF cardRect() const;
    void applyMargins();

    int padding_ = kDefaultPadding;
    std::optional<QColor> borderColour_;
    bool tappable_ = false;
    bool hovered_ = false;
    bool pressed_ = false;
};

} // namespace orvane
