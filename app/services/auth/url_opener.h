#pragma once

#include <QUrl>

#include <functional>

namespace orvane {

// Shows an address to the user in the system browser; false when no browser could be started.
using UrlOpener = std::function<bool(const QUrl &url)>;

} // namespace orvane
