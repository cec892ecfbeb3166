#pragma once

#include <QWidget>

namespace orvane {

// Where the user is in a flow of steps: a row of rounded bars, the current one long and in the accent
// colour, the others short and faint.
class ProgressDots final : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressDots(int count, QWidget *parent = nullptr);

    void setCurrent(int index);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const int count_;
    int current_ = 0;
};

} // namespace orvane
