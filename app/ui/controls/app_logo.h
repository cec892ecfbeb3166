#pragma once

#include <QWidget>

namespace orvane {

// The application's icon as a square tile `size` across with corners rounded by `radius`, drawn sharp
// at the screen's scale.
class AppLogo final : public QWidget
{
    Q_OBJECT

public:
    AppLogo(int size, int radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const int radius_;
};

} // namespace orvane
