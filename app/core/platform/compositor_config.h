#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace orvane {

// The configuration a Wayland compositor runs with, for the pages that tell the user which key bindings
// to add and whether they are in force.
class CompositorConfig
{
public:
    virtual ~CompositorConfig() = default;

    // The configuration text the compositor loaded; nothing when it does not answer in time.
    virtual QCoro::Task<std::optional<QString>> loadedConfig() = 0;
};

} // namespace orvane
