#pragma once

#include <QWidget>

class QStackedLayout;

namespace orvane {

// The root view inside the main window. It starts on the loading page.
class OrvaneApp final : public QWidget
{
    Q_OBJECT

public:
    explicit OrvaneApp(QWidget *parent = nullptr);

signals:
    // Once, right after the first frame has been drawn.
    void firstFrameDrawn();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStackedLayout *screens_;
    bool drawn_ = false;
};

} // namespace orvane
