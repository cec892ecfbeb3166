#include "reporter_rig.h"

#include "core/utils/iso_timestamp.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::ReporterRig;
using test::runtimeError;

QStringList failures(int from, int to)
{
    QStringList texts;
    for (int i = from; i < to; ++i)
        texts.append(runtimeError(QStringLiteral("failure %1").arg(i)));
    return texts;
}

TEST(QueuedErrorReporterTest, KeepsReportsWhileOfflineAndSendsThemAllInBatchesOf50OldestFirstOnReconnect)
{
    ReporterRig rig(/*online=*/false);
    for (int i = 0; i < 120; ++i)
        rig.capture(QStringLiteral("failure %1").arg(i));
    ASSERT_TRUE(rig.waitForStoredCount(120));
    test::spinFor(100ms);
    rig.timers.advanceTo(rig.timers.elapsed() + 60s);
    EXPECT_TRUE(rig.server.requests().isEmpty()) << "nothing is sent while offline";

    rig.network->report({ConnectionKind::wifi});
    // The last "Sent" line is logged once the worker's answer is back on the UI thread, which may be after
    // the emptied queue is visible.
    ASSERT_TRUE(rig.pumpUntil([&] {
        return rig.queue.errors().isEmpty() && rig.batches.size() == 3
            && rig.logger->withLevel("INFO").filter("queued error reports").size() == 3;
    }));

    EXPECT_EQ(rig.errorsIn(0), failures(0, 50));
    EXPECT_EQ(rig.errorsIn(1), failures(50, 100));
    EXPECT_EQ(rig.errorsIn(2), failures(100, 120));
    EXPECT_EQ(rig.logger->withLevel("INFO").filter("queued error reports"),
              QStringList({"INFO Sent 50 queued error reports", "INFO Sent 50 queued error reports",
                           "INFO Sent 20 queued error reports"}));
    test::spinFor(50ms);
    EXPECT_EQ(rig.batches.size(), 3) << "an empty queue sends nothing";
}

TEST(QueuedErrorReporterTest, SendsEachReportWithItsIdTimeErrorStackContextAndDevice)
{
    ReporterRig rig(/*online=*/false);
    rig.reporter->setUser(QStringLiteral("user-42"));
    rig.capture(QStringLiteral("socket closed"),
                {{"source", "guardedContext"}, {"action", "signIn"}, {"userId", "from the caller"}},
                QStringLiteral("#0 main"));
    const auto capturedAt = rig.clock->wallNow();
    rig.reporter->clearUser();
    rig.capture(QStringLiteral("second"));
    ASSERT_TRUE(rig.waitForStoredCount(2));
    rig.network->report({ConnectionKind::wifi});
    ASSERT_TRUE(rig.pumpUntil([&] { return rig.batches.size() == 1 && rig.queue.errors().isEmpty(); }));

    const auto request = rig.server.requestsTo("/errors").first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_TRUE(request.header("authorization").isEmpty());

    const QJsonObject first = rig.batches.first().at(0).toObject();
    EXPECT_EQ(first.keys().size(), 6);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(capturedAt.time_since_epoch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1-[0-9a-f]{6}$").arg(millis.count()))
                    .match(first.value("id").toString())
                    .hasMatch())
        << first.value("id").toString().toStdString();
    EXPECT_EQ(first.value("timestamp").toString(), formatUtcIsoTimestamp(capturedAt));
    EXPECT_TRUE(first.value("timestamp").toString().endsWith("Z"));
    EXPECT_EQ(first.value("error").toString(), runtimeError("socket closed"));
    EXPECT_EQ(first.value("stackTrace").toString(), "#0 main");
    EXPECT_EQ(first.value("context").toObject(),
              QJsonObject({{"source", "guardedContext"}, {"action", "signIn"}, {"userId", "user-42"}}));
    const QJsonObject device = first.value("deviceInfo").toObject();
    EXPECT_EQ(device.keys(), QStringList({"debug", "osVersion", "platform", "qtVersion"}));
    EXPECT_EQ(device.value("platform"), "linux");
    EXPECT_EQ(device.value("osVersion"), QSysInfo::prettyProductName());
    EXPECT_EQ(device.value("qtVersion"), QString::fromLatin1(qVersion()));
    EXPECT_TRUE(device.value("debug").isBool());

    const QJsonObject second = rig.batches.first().at(1).toObject();
    EXPECT_FALSE(second.contains("stackTrace"));
    EXPECT_EQ(second.value("context").toObject(), QJsonObject()) << "no user id once cleared";
}

TEST(QueuedErrorReporterTest, CountsEveryAnswerButExactly200AsAFailedAttemptAndKeepsTheBatch)
{
    struct Case
    {
        const char *name;
        fakes::ScriptedResponse answer;
    };
    const QList<Case> cases{
        {"201", fakes::ScriptedResponse::json("{}", 201)},
        {"500", fakes::ScriptedResponse::json(R"({"error":"down"})", 500)},
        {"404", {.status = 404}},
        {"dropped connection", {.dropConnection = true}},
    };
    for (const Case &failing : cases) {
        ReporterRig rig(/*online=*/false);
        rig.answer = [&] { return failing.answer; };
        rig.capture("kept");
        ASSERT_TRUE(rig.waitForStoredCount(1));
        rig.network->report({ConnectionKind::wifi});
        ASSERT_TRUE(rig.pumpUntil([&] { return !rig.logger->withLevel("WARN").isEmpty(); })) << failing.name;
        EXPECT_EQ(rig.logger->withLevel("WARN"), QStringList{"WARN Error queue drain failed, retrying in 2s"})
            << failing.name;
        EXPECT_EQ(rig.queue.errors(), QStringList{runtimeError("kept")}) << failing.name;
        EXPECT_EQ(rig.queue.retryCount(runtimeError("kept")), 1) << failing.name;
        EXPECT_TRUE(rig.logger->withLevel("INFO").filter("Sent").isEmpty()) << failing.name;
    }
}

TEST(QueuedErrorReporterTest, WaitsLongerAfterEachFailureUpTo32Seconds)
{
    ReporterRig rig(/*online=*/false);
    rig.answer = [] { return fakes::ScriptedResponse::json("{}", 503); };
    rig.capture("kept");
    ASSERT_TRUE(rig.waitForStoredCount(1));
    rig.network->report({ConnectionKind::wifi});

    const QList<int> waits{2, 4, 8, 16, 32, 32};
    for (qsizetype failure = 0; failure < waits.size(); ++failure) {
        ASSERT_TRUE(rig.pumpUntil([&] { return rig.logger->withLevel("WARN").size() == failure + 1; }));
        EXPECT_EQ(rig.logger->withLevel("WARN").last(),
                  QStringLiteral("WARN Error queue drain failed, retrying in %1s").arg(waits[failure]));
        const auto failedAt = rig.timers.elapsed();
        const auto sent = rig.server.requests().size();
        rig.timers.advanceTo(failedAt + std::chrono::seconds(waits[failure]) - 1ms);
        test::spinFor(20ms);
        EXPECT_EQ(rig.server.requests().size(), sent) << "retried early after failure " << failure + 1;
        rig.timers.advanceTo(failedAt + std::chrono::seconds(waits[failure]));
        ASSERT_TRUE(test::waitUntil([&] { return rig.server.requests().size() == sent + 1; }));
    }
}

TEST(QueuedErrorReporterTest, GoingOnlineOrANewReportEndsABackOffWaitAtOnce)
{
    ReporterRig rig(/*online=*/true);
    bool healthy = false;
    rig.answer = [&] { return fakes::ScriptedResponse::json("{}", healthy ? 200 : 503); };
    rig.capture("first");
    ASSERT_TRUE(rig.pumpUntil([&] { return rig.logger->withLevel("WARN").size() == 1; }));

    // Offline and back: the wait of 2 s is not waited out.
    rig.network->report({ConnectionKind::none});
    rig.network->report({ConnectionKind::wifi});
    ASSERT_TRUE(rig.pumpUntil([&] { return rig.logger->withLevel("WARN").size() == 2; }));
    EXPECT_EQ(rig.logger->withLevel("WARN").last(), "WARN Error queue drain failed, retrying in 2s")
        << "the failures counted before the reconnect are forgotten";
    EXPECT_EQ(rig.server.requests().size(), 2);

    healthy = true;
    rig.capture("second");
    ASSERT_TRUE(rig.pumpUntil([&] { return rig.queue.errors().isEmpty(); }));
    EXPECT_EQ(rig.errorsIn(2), QStringList({runtimeError("first"), runtimeError("second")}));
}

TEST(QueuedErrorReporterTest, SendsWhatAnEarlierRunLeftFiveSecondsAfterStart)
{
    ReporterRig earlier(/*online=*/false);
    earlier.capture("from the last run");
    ASSERT_TRUE(earlier.waitForStoredCount(1));
    test::awaitTask(earlier.reporter->dispose());
    earlier.reporter.reset();

    ReporterRig restarted(/*online=*/true, earlier.queuePath);
    restarted.timers.advanceTo(4999ms);
    test::spinFor(50ms);
    EXPECT_TRUE(restarted.server.requests().isEmpty());
    restarted.timers.advanceTo(5000ms);
    ASSERT_TRUE(test::waitUntil([&] { return restarted.batches.size() == 1; }));
    EXPECT_EQ(restarted.errorsIn(0), QStringList{runtimeError("from the last run")});
}

TEST(QueuedErrorReporterTest, DropsAReportThatFailedTenTimesWithoutSendingIt)
{
    ReporterRig rig(/*online=*/false);
    rig.capture("stale");
    rig.capture("nine failures");
    ASSERT_TRUE(rig.waitForStoredCount(2));
    rig.queue.setRetryCount(runtimeError("stale"), 10);
    rig.queue.setRetryCount(runtimeError("nine failures"), 9);

    rig.network->report({ConnectionKind::wifi});
    ASSERT_TRUE(rig.pumpUntil([&] { return rig.queue.errors().isEmpty(); }));
    ASSERT_EQ(rig.batches.size(), 1);
    EXPECT_EQ(rig.errorsIn(0), QStringList{runtimeError("nine failures")});
}

TEST(QueuedErrorReporterTest, SendsAStoredReportWhoseContextIsNotJsonWithoutItsContext)
{
    ReporterRig rig(/*online=*/false);
    rig.capture("creates the file");
    ASSERT_TRUE(rig.waitForStoredCount(1));
    rig.queue.insert("1-aaaaaa", "broken context", "{\"source\": ", R"({"platform":"linux"})");
    rig.queue.insert("2-bbbbbb", "no context", QVariant(), QVariant());

    rig.network->report({ConnectionKind::wifi});
    ASSERT_TRUE(rig.pumpUntil([&] { return rig.queue.errors().isEmpty(); }));
    QMap<QString, QJsonObject> sent;
    for (const auto &report : rig.batches.first())
        sent.insert(report.toObject().value("error").toString(), report.toObject());
    EXPECT_FALSE(sent["broken context"].contains("context"));
    EXPECT_EQ(sent["broken context"].value("deviceInfo").toObject(), QJsonObject({{"platform", "linux"}}));
    EXPECT_EQ(sent["no context"].keys(), QStringList({"error", "id", "timestamp"}));
}

TEST(QueuedErrorReporterTest, TakesSecretsAndAddressesOutOfAReportBeforeStoringIt)
{
    ReporterRig rig(/*online=*/false);
    rig.capture(
        "GET https://backend.example/transcribe?language=en&token=abc.def-123 failed for ana@example.org",
        {{"errorMessage", "Authorization: Bearer eyJhbGciOi.eyJzdWIiOiIx.c2lnbmF0dXJl"},
         {"nested", QVariantMap{{"key", "sk-or-v1-0123456789abcdef0123"}}},
         {"length", 42}},
        "#0 send(apikey=deadbeef) at client.cpp");
    ASSERT_TRUE(rig.waitForStoredCount(1));

    const QString error = rig.queue.errors().first();
    EXPECT_EQ(error,
              runtimeError("GET https://backend.example/transcribe?language=en&token=[redacted] failed "
                           "for [redacted]"));
    const QString context = rig.queue.contextOf(error);
    EXPECT_FALSE(context.contains("eyJ")) << context.toStdString();
    EXPECT_FALSE(context.contains("sk-or")) << context.toStdString();
    EXPECT_TRUE(context.contains("Bearer [redacted]")) << context.toStdString();
    EXPECT_TRUE(context.contains("\"length\":42")) << "numbers stay: " << context.toStdString();
    EXPECT_EQ(rig.queue.stackTraceOf(error), "#0 send(apikey=[redacted]) at client.cpp");
}

TEST(QueuedErrorReporterTest, SetsAsideAQueueFileItCannotUseAndStartsAFreshOne)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &path)> make;
    };
    const auto sqlite = [](const QString &path, const QString &sql) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery(db).exec(sql);
            db.close();
        }
        QSqlDatabase::removeDatabase("foreign");
    };
    const QList<Case> cases{
        {"not a database",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'x'));
         }},
        {"another program's tables",
         [&](const QString &path) {
             sqlite(path, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)");
         }},
        {"another schema of the queue",
         [&](const QString &path) {
             sqlite(path, "CREATE TABLE error_queue (id TEXT PRIMARY KEY, payload BLOB)");
         }},
    };
    for (const Case &unusable : cases) {
        ReporterRig rig(/*online=*/false);
        unusable.make(rig.queuePath);
        QFile original(rig.queuePath);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();

        rig.capture("after");
        rig.capture("and after");
        ASSERT_TRUE(rig.waitForStoredCount(2)) << unusable.name;
        const QStringList aside
            = QDir(rig.dir.path()).entryList({"error_queue.db.unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << unusable.name;
        QFile kept(rig.dir.filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes) << unusable.name;
        // Logged on the UI thread once the worker's answer arrives, which may be after the rows are visible.
        EXPECT_TRUE(rig.pumpUntil([&] {
            return !rig.logger->withLevel("ERROR").filter("is unreadable").isEmpty();
        })) << unusable.name;
        EXPECT_EQ(rig.logger->withLevel("ERROR").filter("is unreadable").size(), 1) << unusable.name;
    }
}

} // namespace
} // namespace orvane
