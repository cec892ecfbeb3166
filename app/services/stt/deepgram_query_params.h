#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// Percent-encodes `value` as a URI component: everything but letters, digits and - _ . ! ~ * ' ( ).
QString encodeUriComponent(const QString &value);

// The recognition request's query string: model, language, audio format and result options, in the
// order the service documents them. On a direct connection the custom vocabulary follows as one
// "keyterm" pair per term (the model refuses the older "keywords" option); the relay gets none.
QString buildDeepgramQueryParams(const std::optional<QStringList> &vocabulary, const QString &language,
                                 bool direct);

} // namespace orvane
