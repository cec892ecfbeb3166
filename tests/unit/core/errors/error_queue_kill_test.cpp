#include "queue_file.h"

#include "fakes/fake_http_server.h"
#include "support/event_loop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

QStringList idsIn(const QByteArray &body)
{
    QStringList ids;
    for (const auto &report : QJsonDocument::fromJson(body).object().value("reports").toArray())
        ids.append(report.toObject().value("id").toString());
    return ids;
}

// A program draining the queue is killed (SIGKILL) at some point of its second batch; the file must still
// hold every report the backend did not take, and a report it did take comes back at most with the batch
// that was in flight.
TEST(ErrorQueueKillTest, AKilledDrainLosesNoReportAndRepeatsAtMostTheBatchInFlight)
{
    struct Case
    {
        const char *name;
        bool killBeforeAnswering; // else right after the second batch's 200 went out
    };
    for (const Case killPoint : {Case{"while the second batch waits for its answer", true},
                                 Case{"just after the second batch was taken", false}}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("error_queue.db");
        {
            // A queue as an earlier run left it: created by the helper itself, then filled here.
            QProcess creator;
            creator.start(ORVANE_DRAIN_HELPER, {path, "http://127.0.0.1:9"});
            ASSERT_TRUE(test::waitUntil(
                [&] { return QFile::exists(path) && test::QueueFile(path).ids().size() == 1; }));
            creator.kill();
            creator.waitForFinished();
        }
        test::QueueFile queue(path);
        for (int i = 0; i < 150; ++i)
            queue.insert(QStringLiteral("%1-000000").arg(1000 + i), QStringLiteral("report %1").arg(i), "{}",
                         "{}");
        const QStringList storedIds = queue.ids();
        const QSet<QString> stored(storedIds.cbegin(), storedIds.cend());

        fakes::FakeHttpServer server;
        server.start();
        QProcess drainer;
        QList<QStringList> taken;
        QStringList inFlight;
        server.setHandler("/errors", [&](const fakes::RecordedRequest &request) {
            const QStringList ids = idsIn(request.body);
            if (taken.size() < 1) {
                taken.append(ids);
                return fakes::ScriptedResponse::json("{}");
            }
            inFlight = ids;
            if (killPoint.killBeforeAnswering) {
                drainer.kill();
                return fakes::ScriptedResponse::json("{}", 200);
            }
            taken.append(ids);
            QTimer::singleShot(1ms, [&] { drainer.kill(); });
            return fakes::ScriptedResponse::json("{}");
        });
        drainer.start(ORVANE_DRAIN_HELPER, {path, server.origin()});
        ASSERT_TRUE(drainer.waitForStarted());
        ASSERT_TRUE(test::waitUntil([&] { return drainer.state() == QProcess::NotRunning; }, 20s))
            << killPoint.name;
        ASSERT_EQ(drainer.exitStatus(), QProcess::CrashExit) << killPoint.name;

        const QStringList left = queue.ids();
        QSet<QString> accounted(left.cbegin(), left.cend());
        for (const QStringList &batch : taken)
            accounted.unite(QSet<QString>(batch.cbegin(), batch.cend()));
        EXPECT_TRUE(accounted.contains(stored)) << killPoint.name << ": a report was lost";
        QSet<QString> repeated(left.cbegin(), left.cend());
        repeated.intersect(QSet<QString>(taken.first().cbegin(), taken.first().cend()));
        EXPECT_TRUE(repeated.isEmpty())
            << killPoint.name << ": the first batch, answered and removed, came back";
        EXPECT_EQ(inFlight.size(), 50) << killPoint.name;
    }
}

} // namespace
} // namespace orvane
