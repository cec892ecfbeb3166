#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace orvane {

// An indeterminate progress indicator: an arc turning once a second, only while it is shown.
class Spinner : public QWidget
{
    Q_OBJECT

public:
    // `diameter` and `strokeWidth` in device-independent pixels.
    Spinner(int diameter, qreal strokeWidth, QColor colour, QWidget *parent = nullptr);

    void setColour(QColor colour);
    bool isTurning() const { return rotation_.state() == QAbstractAnimation::Running; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const int diameter_;
    const qreal strokeWidth_;
    QColor colour_;
    QVariantAnimation rotation_;
};

} // namespace orvane
