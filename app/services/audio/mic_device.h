#pragma once

#include <QString>

namespace orvane {

// One input device as the settings window lists it. `id` is the sound system's identifier, which the
// saved selection stores and `AudioRecorderService::startRecording` matches; `label` is its display name.
struct MicDevice
{
    QString id;
    QString label;

    bool operator==(const MicDevice &) const = default;
};

} // namespace orvane
