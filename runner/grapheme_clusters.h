#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// Splits `text` into user-perceived characters (extended grapheme clusters): an accented letter made of
// two code points, a surrogate pair or an emoji with its skin-tone modifier each stays one piece.
QStringList graphemeClusters(const QString &text);

} // namespace orvane
