#pragma once

#include <QString>

namespace orvane {

// A release the feed offers: its dotted version and where its package is downloaded from.
struct ReleaseInfo
{
    QString version;
    QString downloadUrl;

    friend bool operator==(const ReleaseInfo &, const ReleaseInfo &) = default;
};

} // namespace orvane
