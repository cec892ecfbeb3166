#pragma once

#include "core/utils/diff_segment.h"

#include <QList>

namespace orvane::test {

// The word difference computed the plain way, step by step as its definition reads: a full table of
// longest-common-subsequence lengths and the walk back through it. Slow and large, kept only to show
// that the compact computation gives the same segments.
QList<DiffSegment> referenceWordDiff(const QString &oldText, const QString &newText);

} // namespace orvane::test
