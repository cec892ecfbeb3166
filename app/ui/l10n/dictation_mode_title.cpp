/*
 * Maps a dictation mode to the key of its title; a value outside the three cases must never arrive
 * here.
 */
#include "ui/l10n/dictation_mode_title.h"

namespace orvane {

AppText dictationModeTitle(DictationMode mode)
{
    switch (mode) {
    case DictationMode::raw: return AppText::rawDictation;
    case DictationMode::aiEnhanced: return AppText::aiEnhancedDictation;
    case DictationMode::quickNote: return AppText::quickNote;
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace orvane
