#pragma once

#include <QComboBox>

namespace orvane {

// A drop-down on the field colour, without underline, marked by the theme's expand icon at its end.
class AppDropDown final : public QComboBox
{
    Q_OBJECT

public:
    explicit AppDropDown(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace orvane
