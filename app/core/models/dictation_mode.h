#pragma once

#include <QString>

#include <array>

namespace orvane {

// How one dictation's text is used; each mode has its own hotkey.
enum class DictationMode { raw, aiEnhanced, quickNote };

inline constexpr std::array kAllDictationModes{DictationMode::raw, DictationMode::aiEnhanced,
                                               DictationMode::quickNote};

// The bare value name, as log lines show it ("aiEnhanced").
QString name(DictationMode mode);
// "DictationMode.aiEnhanced".
QString toString(DictationMode mode);
// "Raw Mode", "AI Enhanced", "Quick Note".
QString label(DictationMode mode);
// How the command line names the mode: "raw", "ai", "note" (`orvane start ai`).
QString commandLineName(DictationMode mode);

} // namespace orvane
