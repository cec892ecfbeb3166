/*
 * Walks from one grapheme boundary to the next, cutting out the text between them; empty text
 * gives an empty list.
 */
#include "grapheme_clusters.h"

#include <QTextBoundaryFinder>

namespace orvane {

QStringList graphemeClusters(const QString &text)
{
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        clusters << text.mid(start, end - start);
        start = end;
    }
    return clusters;
}

} // namespace orvane
