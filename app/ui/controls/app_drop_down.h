#pragma once

#include <QComboBox>

namespace orvane {

// A drop-down on the field colour, without underline, marked by the theme's expand icon at its end. The
// mouse wheel changes its choice only once the user has picked it (it has the focus); a wheel turned over
// it otherwise scrolls the page, so that scrolling past one never changes a setting.
class AppDropDown final : public QComboBox
{
    Q_OBJECT

public:
    explicit AppDropDown(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

} // namespace orvane
