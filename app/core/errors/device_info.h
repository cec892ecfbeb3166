#pragma once

#include <QVariantMap>

namespace orvane {

// The same for every report: "platform" ("linux"), "osVersion" (the distribution's name and version as
// the system reports it), "qtVersion" (the Qt library the program runs on) and "debug" (true only in
// development builds).
QVariantMap deviceInformation();

} // namespace orvane
