#pragma once

#include "core/models/dictation_mode.h"
#include "ui/l10n/app_text.h"

namespace orvane {

// The title a screen gives a dictation mode: "Raw Dictation", "AI-Enhanced Dictation", "Quick Note".
AppText dictationModeTitle(DictationMode mode);

} // namespace orvane
