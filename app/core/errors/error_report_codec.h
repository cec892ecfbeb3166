#pragma once

#include "core/errors/error_report.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace orvane {

// The JSON text of a context or device-information map, as the queue stores it. Keys keep the map's
// (sorted) order; values that JSON has no form for are written as their text.
QString encodeReportMap(const QVariantMap &map);

// The upload body {"reports": [...]}: each report with "id", "timestamp", "error", then "stackTrace",
// "context" and "deviceInfo" when present ("context" and "deviceInfo" decoded from their stored JSON and
// left out when that text is not JSON).
QByteArray encodeErrorUpload(const QList<ErrorReport> &reports);

} // namespace orvane
