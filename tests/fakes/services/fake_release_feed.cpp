/*
 * Starts a server of its own and scripts two fixed answers on it: a JSON release record, and the
 * body that the record's download link leads to.
 */
#include "fakes/services/fake_release_feed.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::fakes {

FakeReleaseFeed::FakeReleaseFeed()
{
    // The record below embeds the server's origin, so the server starts first.
    server_.start();
    const QJsonObject release{
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("download_url"), server_.origin() + kDownloadPath},
        {QStringLiteral("release_date"), QStringLiteral("2026-01-01")},
    };
    server_.respondWith(kFeedPath,
                        ScriptedResponse::json(QJsonDocument(release).toJson(QJsonDocument::Compact)));
    server_.respondWith(kDownloadPath,
                        ScriptedResponse{.body = "A stand-in download from orvane-fake-services.\n"});
}

} // namespace orvane::fakes
