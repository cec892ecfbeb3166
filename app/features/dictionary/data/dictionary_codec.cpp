/*
 * Delegates both directions to the shared text-list helpers, adding only the error wording for a
 * dictionary term.
 */
#include "features/dictionary/data/dictionary_codec.h"

#include "core/storage/json_text.h"

namespace orvane {

QString DictionaryCodec::encode(const QStringList &terms)
{
    return encodeTextList(terms);
}

QStringList DictionaryCodec::decode(const QString &text)
{
    return decodeTextList(text, "a dictionary term is not a text");
}

} // namespace orvane
