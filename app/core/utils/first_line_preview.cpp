/*
 * Reduces a text to its trimmed first line, shortened when too long.
 */
#include "core/utils/first_line_preview.h"

#include "core/utils/text_cut.h"

namespace orvane {

QString firstLinePreview(const QString &text, qsizetype maxUnits)
{
    // Without a line feed indexOf() gives -1, and left(-1) keeps the whole text.
    const QString firstLine = QStringView(text).left(text.indexOf(QLatin1Char('\n'))).trimmed().toString();
    if (firstLine.size() <= maxUnits)
        return firstLine;
    return cutToUtf16Length(firstLine, maxUnits) + QStringLiteral("...");
}

} // namespace orvane
