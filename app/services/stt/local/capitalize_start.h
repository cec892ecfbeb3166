#pragma once

#include <QString>

namespace orvane {

// `text` (recognised words without leading space) with its first letter in upper case when its first
// word is all lower case: the offline recognizer writes lower-case words, and a dictated sentence starts
// with a capital. A first word with capitals of its own ("iPhone", from the user's vocabulary) stays as
// written; nothing else changes.
QString capitalizeStart(const QString &text);

} // namespace orvane
