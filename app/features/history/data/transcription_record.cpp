/*
 * Builds a record's preview from its polished text, or from the raw text without one.
 */
#include "features/history/data/transcription_record.h"

#include "core/utils/first_line_preview.h"

namespace orvane {

QString TranscriptionRecord::preview() const
{
    return firstLinePreview(polishedText ? *polishedText : rawText, kPreviewLength);
}

} // namespace orvane
