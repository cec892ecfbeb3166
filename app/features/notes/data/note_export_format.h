#pragma once

#include "features/notes/data/note.h"

#include <QByteArray>
#include <QString>

namespace orvane {

// What an exported note looks like on disk: its file name and its UTF-8 body, plain text or Markdown.
class NoteExportFormat
{
public:
    // Longest name part taken from a title, so the whole file name stays within the 255 bytes file systems
    // allow even for a long title read from stored data.
    static constexpr qsizetype kMaxNameLength = 200;

    // _sanitizeFilename(displayTitle) + "_" + _formatTimestamp(createdAt) + ".md" or ".txt". Only ASCII
    // letters, digits, "_" and "-" come from the title, so a name can never reach outside its folder.
    static QString fileName(const Note &note, bool asMarkdown);
    // Plain text: the content as it is. Markdown: "# " + title, the creation date in italics, the content.
    static QByteArray body(const Note &note, bool asMarkdown);

    // Keeps ASCII letters, digits, "_", "-" and white space; runs of white space become one "_"; lower
    // case; no "_" at either end; "untitled" when nothing is left.
    static QString _sanitizeFilename(const QString &title);
    // Local time as year (not padded), month, day, "_", hour, minute: 20250307_0905.
    static QString _formatTimestamp(Clock::WallTime time);
};

} // namespace orvane
