#pragma once

#include "core/models/snippet.h"

#include <QList>
#include <QString>

namespace orvane {

// Replaces each snippet's trigger phrase, wherever it stands as a whole word in `text` (any case), by
// the snippet's content inserted literally. Longer triggers go first, so "addr home" wins over "addr";
// each replacement runs on the text the previous ones produced. Word boundaries are those of ASCII
// letters, digits and the underscore: a trigger beginning or ending with another character (a full
// stop, an accented letter) matches only where a word character stands on the outer side of it.
QString expandSnippets(const QString &text, const QList<Snippet> &snippets);

} // namespace orvane
