#pragma once

#include "core/errors/queued_error_reporter.h"

#include "fakes/fake_http_server.h"
#include "fakes/fake_network_status_source.h"
#include "queue_file.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/fake_clock.h"
#include "support/manual_timers.h"
#include "support/recording_logger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::test {

// A queued reporter as the app builds it, against a fake backend on loopback, over a real queue file in a
// temporary folder, with the network state and the drain timers in the test's hands.
class ReporterRig
{
public:
    // `earlierQueue`: a queue file left by an earlier run, copied into place before the reporter starts.
    explicit ReporterRig(bool online, const QString &earlierQueue = {})
    {
        if (!earlierQueue.isEmpty()) {
            EXPECT_TRUE(QFile::copy(earlierQueue, queuePath));
        }
        server.start();
        server.setHandler(QStringLiteral("/errors"), [this](const fakes::RecordedRequest &request) {
            batches.append(QJsonDocument::fromJson(request.body).object().value("reports").toArray());
            return answer();
        });
        auto source = std::make_unique<fakes::FakeNetworkStatusSource>(
            ConnectionKinds{online ? ConnectionKind::ethernet : ConnectionKind::none});
        network = source.get();
        connectivity = std::make_shared<ConnectivityService>(std::move(source), logger);
        EXPECT_TRUE(waitUntil([this] { return network->currentCalls == 1; }));
        reporter = std::make_unique<QueuedErrorReporter>(
            QueuedErrorReporter::Collaborators{
                .logger = logger, .connectivity = connectivity, .clock = clock, .timers = timers.factory()},
            server.origin(), queuePath);
    }

    ~ReporterRig()
    {
        if (reporter)
            awaitTask(reporter->dispose());
    }

    // One capture, a millisecond after the previous one.
    void capture(const QString &what, const QVariantMap &context = {}, const QString &stackTrace = {})
    {
        clock->advance(std::chrono::milliseconds(1));
        reporter->captureException(std::make_exception_ptr(std::runtime_error(what.toStdString())), context,
                                   stackTrace);
    }

    // Turns the event loop, running the drain timers that fall due, until `condition` holds.
    bool pumpUntil(const std::function<bool()> &condition,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        return waitUntil(
            [&] {
                timers.advanceTo(timers.elapsed());
                return condition();
            },
            timeout);
    }

    bool waitForStoredCount(qsizetype count)
    {
        return pumpUntil([&] { return QFile::exists(queuePath) && queue.errors().size() == count; });
    }

    QStringList errorsIn(int batch) const
    {
        QStringList errors;
        for (const auto &report : batches.at(batch))
            errors.append(report.toObject().value("error").toString());
        return errors;
    }

    QTemporaryDir dir;
    QString queuePath = dir.path() + QStringLiteral("/error_queue.db");
    QueueFile queue{queuePath};
    fakes::FakeHttpServer server;
    std::function<fakes::ScriptedResponse()> answer = [] { return fakes::ScriptedResponse::json("{}"); };
    QList<QJsonArray> batches;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    ManualTimers timers{clock};
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    fakes::FakeNetworkStatusSource *network = nullptr;
    std::shared_ptr<ConnectivityService> connectivity;
    std::unique_ptr<QueuedErrorReporter> reporter;
};

// "std::runtime_error: <what>", the text form a captured runtime_error is stored with.
inline QString runtimeError(const QString &what)
{
    return QStringLiteral("std::runtime_error: ") + what;
}

} // namespace orvane::test
