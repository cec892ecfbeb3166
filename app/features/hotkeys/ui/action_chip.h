#pragma once

#include <QPushButton>
#include <QRgb>

namespace orvane {

// A small clickable label: its text in a theme colour on a soft fill of the same colour. It never takes
// the keyboard focus, so a control that is listening to the keyboard keeps it when a chip is clicked.
class ActionChip final : public QPushButton
{
    Q_OBJECT

public:
    ActionChip(const QString &text, QRgb colour, QWidget *parent = nullptr);
};

} // namespace orvane
