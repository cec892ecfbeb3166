/*
 * Splits both versions at the dots and lets the leftmost differing number decide.
 */
#include "services/update/version_comparison.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace orvane {

namespace {

constexpr int kComparedPieces = 3;

// A piece that is empty or too large for qlonglong becomes nullopt, and keeps its place so later
// pieces stay aligned: "1..2" gives 1, nullopt, 2.
QList<std::optional<qlonglong>> piecesOf(const QString &version)
{
    QList<std::optional<qlonglong>> pieces;
    for (const QString &piece : version.split(QLatin1Char('.'))) {
        bool isNumber = false;
        const qlonglong value = piece.toLongLong(&isNumber);
        // "Plain" integers only: no sign and no spaces, which toLongLong would accept.
        const bool plain = isNumber && !piece.isEmpty() && piece.front().isDigit() && piece.back().isDigit();
        pieces.append(plain ? std::optional(value) : std::nullopt);
    }
    return pieces;
}

} // namespace

bool isNewerVersion(const QString &feedVersion, const QString &runningVersion)
{
    const auto feed = piecesOf(feedVersion);
    const auto running = piecesOf(runningVersion);
    if (feed.size() < kComparedPieces || running.size() < kComparedPieces)
        return false;
    // Comparing numbers puts 1.10.0 above 1.9.9: the first pieces are equal, then 10 > 9 settles
    // it and the third is not looked at.
    for (int i = 0; i < kComparedPieces; ++i) {
        const qlonglong offered = feed[i].value_or(0);
        const qlonglong current = running[i].value_or(0);
        if (offered != current)
            return offered > current;
    }
    return false;
}

} // namespace orvane
