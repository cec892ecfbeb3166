#pragma once

#include <QMetaType>
#include <QString>

namespace orvane {

// One piece of recognised speech. `transcript` is never empty. An interim result (`isFinal` false) is a
// guess that the next result replaces; a final one will not be revised.
struct SttResult
{
    QString transcript;
    bool isFinal = false;

    bool operator==(const SttResult &) const = default;
};

} // namespace orvane

Q_DECLARE_METATYPE(orvane::SttResult)
