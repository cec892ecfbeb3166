/*
 * Turns a DiffType into its fixed text; a value outside the three enumerators must not reach
 * name().
 */
#include "core/utils/diff_segment.h"

namespace orvane {

QString name(DiffType type)
{
    switch (type) {
    case DiffType::unchanged: return QStringLiteral("unchanged");
    case DiffType::added: return QStringLiteral("added");
    case DiffType::removed: return QStringLiteral("removed");
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace orvane
