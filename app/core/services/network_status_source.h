#pragma once

#include "core/services/connection_kind.h"

#include <QObject>

#include <optional>

namespace orvane {

// The platform's reports of its network connections: the connectivity service's one seam to the OS.
class NetworkStatusSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The connections now, or nothing when the platform cannot tell. The first call may set up the
    // platform's monitor; `changed` reports only follow from then on.
    virtual std::optional<ConnectionKinds> current() = 0;

signals:
    void changed(const orvane::ConnectionKinds &kinds);
};

} // namespace orvane
