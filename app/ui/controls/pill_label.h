#pragma once

#include <QLabel>

namespace orvane {

// A short tag in a colour of the theme on a faint fill of the same colour, fully rounded: what kind of
// thing an item is (a mode, a state), read at a glance.
class PillLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit PillLabel(const QString &text, QRgb colour, QWidget *parent = nullptr);
};

} // namespace orvane
