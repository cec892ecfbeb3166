#include "features/notes/data/note_export_format.h"

#include "core/utils/iso_timestamp.h"

namespace orvane {

namespace {

bool isAsciiWordCharacter(QChar c)
{
    const char16_t unit = c.unicode();
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
        || unit == u'_' || unit == u'-';
}

QString trimmedOfUnderscores(const QString &text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == QLatin1Char('_'))
        ++first;
    while (end > first && text.at(end - 1) == QLatin1Char('_'))
        --end;
    return text.mid(first, end - first);
}

QString pad(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString NoteExportFormat::_sanitizeFilename(const QString &title)
{
    QString name;
    name.reserve(title.size());
    bool inSpace = false;
    for (const QChar c : title) {
        if (c.isSpace()) {
            if (!inSpace)
                name += QLatin1Char('_');
            inSpace = true;
        } else if (isAsciiWordCharacter(c)) {
            name += c.toLower();
            inSpace = false;
        }
        // Everything else (punctuation, accented letters, control characters) is dropped and does not
        // end a run of white space, as deleting it first and then joining the spaces would.
    }
    name = trimmedOfUnderscores(trimmedOfUnderscores(name).left(kMaxNameLength));
    return name.isEmpty() ? QStringLiteral("untitled") : name;
}

QString NoteExportFormat::_formatTimestamp(Clock::WallTime time)
{
    const QDateTime local = toDateTime(time);
    const QDate date = local.date();
    const QTime clock = local.time();
    return QString::number(date.year()) + pad(date.month()) + pad(date.day()) + QLatin1Char('_')
        + pad(clock.hour()) + pad(clock.minute());
}

QString NoteExportFormat::fileName(const Note &note, bool asMarkdown)
{
    return _sanitizeFilename(note.displayTitle()) + QLatin1Char('_') + _formatTimestamp(note.createdAt)
        + (asMarkdown ? QStringLiteral(".md") : QStringLiteral(".txt"));
}

QByteArray NoteExportFormat::body(const Note &note, bool asMarkdown)
{
    if (!asMarkdown)
        return note.content.toUtf8();
    const QString date = formatLocalIsoTimestamp(note.createdAt).section(QLatin1Char('T'), 0, 0);
    return (QStringLiteral("# ") + note.displayTitle() + QStringLiteral("\n\n*") + date
            + QStringLiteral("*\n\n") + note.content + QLatin1Char('\n'))
        .toUtf8();
}

} // namespace orvane
