#pragma once

#include "core/utils/diff_segment.h"

#include <QList>
#include <QString>

namespace orvane {

// The word-by-word difference of two versions of a text, in reading order: runs of words common to
// both (as written in the new text), only in the new one, or only in the old one. Words are compared
// ignoring case, and white space only separates words, so extra spaces or line breaks are never a
// change. Where a word was replaced, the removed run comes before the added one. Neighbouring
// segments never share a type; two texts without words give no segments.
QList<DiffSegment> computeWordDiff(const QString &oldText, const QString &newText);

} // namespace orvane
