/*
 * Turns a dictation mode into its log, display and command-line texts. toString() builds on
 * name(), so those two change together, while label() and commandLineName() keep their own tables
 * and need their own entry for a new mode.
 */
#include "core/models/dictation_mode.h"

namespace orvane {

QString name(DictationMode mode)
{
    switch (mode) {
    case DictationMode::raw: return QStringLiteral("raw");
    case DictationMode::aiEnhanced: return QStringLiteral("aiEnhanced");
    case DictationMode::quickNote: return QStringLiteral("quickNote");
    }
    Q_UNREACHABLE();
    return {};
}

QString toString(DictationMode mode)
{
    return QStringLiteral("DictationMode.") + name(mode);
}

QString label(DictationMode mode)
{
    switch (mode) {
    case DictationMode::raw: return QStringLiteral("Raw Mode");
    case DictationMode::aiEnhanced: return QStringLiteral("AI Enhanced");
    case DictationMode::quickNote: return QStringLiteral("Quick Note");
    }
    Q_UNREACHABLE();
    return {};
}

// Agrees with name() only for raw; aiEnhanced gives "ai" and quickNote "note", so the two are not
// interchangeable.
QString commandLineName(DictationMode mode)
{
    switch (mode) {
    case DictationMode::raw: return QStringLiteral("raw");
    case DictationMode::aiEnhanced: return QStringLiteral("ai");
    case DictationMode::quickNote: return QStringLiteral("note");
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace orvane
