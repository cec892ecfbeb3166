#include "core/utils/snippet_expansion.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvane {

namespace {

// Every match of `pattern` in `text` replaced by `content` as it stands: a "$1" or "\1" in a snippet is
// the user's text, not a group reference.
QString replaceLiterally(const QString &text, const QRegularExpression &pattern, const QString &content)
{
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    if (!matches.hasNext())
        return text;
    QString result;
    qsizetype copiedUpTo = 0;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).sliced(copiedUpTo, match.capturedStart() - copiedUpTo);
        result += content;
        copiedUpTo = match.capturedEnd();
    }
    result += QStringView(text).sliced(copiedUpTo);
    return result;
}

} // namespace

QString expandSnippets(const QString &text, const QList<Snippet> &snippets)
{
    if (snippets.isEmpty() || text.isEmpty())
        return text;

    // Longest stored trigger first; equal lengths keep the store's order.
    QList<Snippet> ordered = snippets;
    std::ranges::stable_sort(ordered, std::greater{},
                             [](const Snippet &snippet) { return snippet.trigger.size(); });

    QString result = text;
    for (const Snippet &snippet : ordered) {
        const QString trigger = snippet.trigger.trimmed();
        if (trigger.isEmpty())
            continue;
        // \b without Unicode properties: word characters are ASCII letters, digits and "_" only.
        const QRegularExpression pattern(QStringLiteral("\\b") + QRegularExpression::escape(trigger)
                                             + QStringLiteral("\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
        result = replaceLiterally(result, pattern, snippet.content);
    }
    return result;
}

} // namespace orvane
