#pragma once

#include "core/platform/text_clipboard.h"

namespace orvane {

// The toolkit's clipboard: enough wherever it reaches every application (X11, and Wayland while one of
// our windows has the focus).
class QtTextClipboard final : public TextClipboard
{
public:
    void setText(const QString &text) override;

    // `given`, or the toolkit's clipboard where none is given.
    static TextClipboard &orDefault(TextClipboard *given);
};

} // namespace orvane
