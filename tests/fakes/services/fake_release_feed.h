#pragma once

#include "fakes/fake_http_server.h"

namespace orvane::fakes {

// A release feed on a server of its own: "/api/releases/latest" announces version `kVersion`, whose
// download is a small file on the same server that says what it is (never a real package).
class FakeReleaseFeed final
{
public:
    static inline const QString kVersion = QStringLiteral("9.9.9");
    static inline const QString kFeedPath = QStringLiteral("/api/releases/latest");
    static inline const QString kDownloadPath = QStringLiteral("/downloads/orvane_9.9.9_amd64.deb");

    // Listening once constructed.
    FakeReleaseFeed();

    QString feedUrl() const { return server_.origin() + kFeedPath; }

private:
    FakeHttpServer server_;
};

} // namespace orvane::fakes
