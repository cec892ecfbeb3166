#pragma once

#include "services/update/update_service.h"

#include "fakes/fake_http_server.h"
#include "fakes/fake_network_status_source.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::test {

// Remembers which files it was asked to show.
class RecordingFileRevealer final : public FileRevealer
{
public:
    QCoro::Task<bool> reveal(QString path) override
    {
        revealed.append(path);
        co_return true;
    }

    QStringList revealed;
};

// An update service against a fake feed and download server on loopback, saving into a temporary
// Downloads folder, with short bounds so slow peers are quick to test.
class UpdateRig
{
public:
    static constexpr auto kFeedPath = "/api/releases/latest";

    explicit UpdateRig(bool online = true)
    {
        server.start();
        auto source = std::make_unique<fakes::FakeNetworkStatusSource>(
            ConnectionKinds{online ? ConnectionKind::wifi : ConnectionKind::none});
        auto *network = source.get();
        connectivity = std::make_shared<ConnectivityService>(std::move(source), logger);
        EXPECT_TRUE(waitUntil([network] { return network->currentCalls == 1; }));
        service = std::make_shared<UpdateService>(
            UpdateService::Settings{.feedUrl = server.origin() + kFeedPath,
                                    .runningVersion = "1.0.1",
                                    .downloadsFolder = downloads.path()},
            logger, connectivity, [this] { return &revealer; },
            UpdateDownloader::Limits{.connect = std::chrono::seconds(2),
                                     .receive = std::chrono::milliseconds(400),
                                     .maxBytes = 1 << 20});
    }

    void offer(const QByteArray &feedBody, int status = 200)
    {
        server.respondWith(kFeedPath, fakes::ScriptedResponse::json(feedBody, status));
    }

    QString url(const QString &path) const { return server.origin() + path; }

    // Every file in the Downloads folder, hidden ones (a temporary download) included.
    QStringList filesInDownloads() const
    {
        return QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir downloads;
    fakes::FakeHttpServer server;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<ConnectivityService> connectivity;
    RecordingFileRevealer revealer;
    std::shared_ptr<UpdateService> service;
};

inline QByteArray packageBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

} // namespace orvane::test
