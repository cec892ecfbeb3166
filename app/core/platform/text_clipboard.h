#pragma once

#include <QString>

namespace orvane {

// The system clipboard as the paste needs it: text put there reaches every application of the session.
// The runner gives its own where the toolkit's clipboard does not (on Wayland it reaches other clients
// only while one of our windows has the keyboard focus).
class TextClipboard
{
public:
    virtual ~TextClipboard() = default;

    // Replaces the clipboard's content with `text`, as plain text.
    virtual void setText(const QString &text) = 0;
};

} // namespace orvane
