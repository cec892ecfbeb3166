#pragma once

#include "services/stt/stt_engine.h"

#include <QString>

#include <optional>

namespace orvane {

// The recognizer the user chose in the settings, with what each engine needs. Keys are held here only
// in memory: they are stored in the desktop's secret store, never in the preferences.
struct RecognitionEngineConfig
{
    // Absent until the user chooses: the engine then follows the build's configuration (the cloud
    // service through the backend when one is configured, else the offline recognizer).
    std::optional<SttEngine> choice{};
    // The user's own key for the cloud service.
    QString cloudKey{};
    // The speech server on the user's machine or network: its origin ("http://127.0.0.1:8000"), the
    // model it is asked for and the key it may want (empty: none is sent).
    QString serverUrl{};
    QString serverModel{};
    QString serverKey{};

    bool operator==(const RecognitionEngineConfig &) const = default;
};

} // namespace orvane
