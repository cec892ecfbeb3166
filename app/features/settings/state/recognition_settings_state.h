#pragma once

#include "core/network/connection_check.h"
#include "features/settings/state/field_problem.h"
#include "services/stt/stt_engine.h"

#include <QString>

#include <optional>

namespace orvane {

enum class RecognitionField { cloudKey, serverAddress, serverModel, serverKey };

// What the Recognition section shows. Keys are never shown back: only whether one is stored.
struct RecognitionSettingsState
{
    bool loaded = false;
    // The engine selected in the section (the one in force until the user has chosen).
    SttEngine choice = SttEngine::local;
    // The name of the engine dictation uses now, which differs from the choice while the chosen engine
    // lacks its key or address, or when the environment overrides it.
    QString engineInUse{};
    bool environmentOverride = false;
    bool cloudKeyStored = false;
    bool serverKeyStored = false;
    QString serverAddress{};
    QString serverModel{};
    // False when the secret store is not there: keys then cannot be kept past this run.
    bool keysStorable = true;
    bool testing = false;
    std::optional<ConnectionCheck> testResult{};
    std::optional<FieldProblem<RecognitionField>> problem{};
    // The last change could not be written to the preferences.
    bool saveFailed = false;

    bool operator==(const RecognitionSettingsState &) const = default;
};

} // namespace orvane
