#pragma once

#include <QList>

namespace orvane {

// One kind of network connection the platform reports; `none` alone means no connection at all.
enum class ConnectionKind { wifi, ethernet, mobile, vpn, bluetooth, other, none };

using ConnectionKinds = QList<ConnectionKind>;

} // namespace orvane
