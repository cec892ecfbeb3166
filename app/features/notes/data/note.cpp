#include "features/notes/data/note.h"

#include "core/utils/first_line_preview.h"

namespace orvane {

QString Note::displayTitle() const
{
    if (title && !title->isEmpty())
        return *title;
    return firstLinePreview(content, kDisplayTitleLength);
}

} // namespace orvane
