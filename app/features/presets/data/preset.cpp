/*
 * Builds the starting presets anew on each call, with fixed ids; the four switches are given by
 * position and so depend on the order in AiToggles.
 */
#include "features/presets/data/preset.h"

namespace orvane {

QList<Preset> builtInPresets()
{
    return {
        {QStringLiteral("default_quick_notes"),
         QStringLiteral("Quick Notes"),
         {true, true, false, false},
         true},
        {QStringLiteral("default_email_mode"), QStringLiteral("Email Mode"), {true, true, true, true}, true},
        {QStringLiteral("default_fiction_writing"),
         QStringLiteral("Fiction Writing"),
         {false, true, false, false},
         true},
    };
}

} // namespace orvane
