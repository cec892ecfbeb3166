#pragma once

#include "services/update/release_info.h"

#include <QByteArray>

#include <optional>

namespace orvane {

// Reads the release feed's answer: a JSON object with the texts "version" and "download_url"
// ("release_date" is ignored). Nothing when either text is missing; UndecodableDataError when the body
// is not a JSON object.
std::optional<ReleaseInfo> decodeReleaseFeed(const QByteArray &body);

} // namespace orvane
