#pragma once

#include <QStringList>

namespace orvane {

// The stored form of the custom vocabulary: a JSON array of texts in the order the terms were added.
class DictionaryCodec
{
public:
    static QString encode(const QStringList &terms);
    // UndecodableDataError unless the text is a JSON array whose every element is a text.
    static QStringList decode(const QString &text);
};

} // namespace orvane
