/*
 * Picks the colours of a status line by testing its text in a fixed order: name marker, recording,
 * done, in progress, then white for the rest.
 */
#include "overlay_status_style.h"

namespace orvane {

namespace {

const QString kNameMarker = QStringLiteral("  (");

bool containsAny(const QString &status, std::initializer_list<QString> needles)
{
    for (const QString &needle : needles) {
        if (status.contains(needle))
            return true;
    }
    return false;
}

} // namespace

OverlayStatusStyle OverlayStatusStyle::forStatus(const QString &status)
{
    // The marker is tested first, so "Cleaned  (Kate)" gives a red "Cleaned" and the tail "
    // (Kate)", not green. Head and tail together are the whole status.
    const qsizetype marker = status.indexOf(kNameMarker);
    if (marker >= 0)
        return {status.left(marker), kRecordingRed, status.mid(marker)};
    // The first rule that matches wins, so "Recording ✅" is red.
    if (status.contains(QStringLiteral("Recording")))
        return {status, kRecordingRed, {}};
    if (containsAny(status, {QStringLiteral("✅"), QStringLiteral("Cleaned")}))
        return {status, kGreen, {}};
    if (containsAny(status, {QStringLiteral("✨"), QStringLiteral("Processing"), QStringLiteral("⏳")}))
        return {status, kOrange, {}};
    return {status, kWhite, {}};
}

} // namespace orvane
