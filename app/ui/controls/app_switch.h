#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

namespace orvane {

// An on/off switch: the accent thumb on a faint accent track when on, a grey thumb on the field colour
// when off. The thumb slides over a short animation that runs only while the value changes.
class AppSwitch final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AppSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &position) const override;
    void nextCheckState() override;

private:
    QVariantAnimation slide_;
};

} // namespace orvane
