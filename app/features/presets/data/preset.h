#pragma once

#include "core/models/ai_toggles.h"

#include <QList>
#include <QString>

namespace orvane {

// A named combination of the four AI switches, shown as a chip in the presets panel.
struct Preset
{
    QString id{};
    QString name{};
    AiToggles toggles{};
    // True for the three presets the app creates on first use.
    bool isDefault = false;

    friend bool operator==(const Preset &, const Preset &) = default;
};

// "Quick Notes", "Email Mode" and "Fiction Writing", in this order.
QList<Preset> builtInPresets();

} // namespace orvane
