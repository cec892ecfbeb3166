#pragma once

#include <QLabel>

namespace orvane {

// A short tag in a colour of the theme on a faint fill of the same colour, fully rounded: what kind of
// thing an item is (a mode, a state), read at a glance. Painted by hand rather than styled, since lists
// show one per item and a style sheet per widget is costly to build.
class PillLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit PillLabel(const QString &text, QRgb colour, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRgb colour_;
};

} // namespace orvane
