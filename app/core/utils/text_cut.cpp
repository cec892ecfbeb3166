/*
 * Cuts text to a number of UTF-16 units, giving up one more where needed.
 */
#include "core/utils/text_cut.h"

namespace orvane {

QString cutToUtf16Length(const QString &text, qsizetype maxUnits)
{
    if (maxUnits <= 0)
        return {};
    if (text.size() <= maxUnits)
        return text;
    qsizetype end = maxUnits;
    // Index `end` exists: texts that fit have already returned.
    if (text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    return text.left(end);
}

} // namespace orvane
