// Error reporter figures, as a timed scenario (capturing and draining run on the event loop and the
// queue's worker thread, so each figure is taken end to end):
//  capture   the time captureException takes on the caller's thread, with 1,000 reports already queued
//            (the machine offline, so nothing is sent meanwhile); median, 99th percentile and maximum;
//  drain     from going online to an empty queue, 1,000 reports sent in batches of 50 to a local
//            intake that answers at once.
#include "core/errors/queued_error_reporter.h"
#include "core/utils/qt_one_shot_timer.h"
#include "fakes/fake_http_server.h"
#include "fakes/fake_network_status_source.h"
#include "support/recording_logger.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace orvane;
using SteadyClock = std::chrono::steady_clock;

constexpr int kQueuedReports = 1000;
constexpr int kTimedCaptures = 1000;

// Turns the event loop until `done` holds or two minutes pass.
bool spinUntil(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 120'000);
}

int storedReports(const QString &path)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-inspection");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec("SELECT COUNT(*) FROM error_queue") && query.next())
                count = query.value(0).toInt();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase("bench-inspection");
    return count;
}

void capture(QueuedErrorReporter &reporter, int index)
{
    reporter.captureException(
        std::make_exception_ptr(std::runtime_error("bench failure " + std::to_string(index))),
        {{"source", "bench"}, {"action", "capture"}, {"length", index}}, QStringLiteral("#0 bench\n#1 main"));
}

double microseconds(SteadyClock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("error_queue.db");
    fakes::FakeHttpServer intake;
    intake.start();
    intake.respondWith("/errors", fakes::ScriptedResponse::json("{}"));

    auto logger = std::make_shared<test::RecordingLogger>();
    auto source = std::make_unique<fakes::FakeNetworkStatusSource>(ConnectionKinds{ConnectionKind::none});
    auto *network = source.get();
    auto connectivity = std::make_shared<ConnectivityService>(std::move(source), logger);
    spinUntil([&] { return network->currentCalls == 1; });
    QueuedErrorReporter reporter({.logger = logger,
                                  .connectivity = connectivity,
                                  .clock = std::make_shared<SystemClock>(),
                                  .timers = &QtOneShotTimer::create},
                                 intake.origin(), path);

    for (int i = 0; i < kQueuedReports; ++i)
        capture(reporter, i);
    if (!spinUntil([&] { return storedReports(path) == kQueuedReports; })) {
        std::fputs("the queue did not fill\n", stderr);
        return 1;
    }

    std::vector<double> costs;
    costs.reserve(kTimedCaptures);
    for (int i = 0; i < kTimedCaptures; ++i) {
        const auto start = SteadyClock::now();
        capture(reporter, kQueuedReports + i);
        costs.push_back(microseconds(SteadyClock::now() - start));
        QCoreApplication::processEvents();
    }
    std::sort(costs.begin(), costs.end());
    std::printf("capture with %d reports queued: median %.1f us, p99 %.1f us, max %.1f us (%d captures)\n",
                kQueuedReports, costs[costs.size() / 2], costs[costs.size() * 99 / 100], costs.back(),
                kTimedCaptures);
    std::fflush(stdout);

    const int total = kQueuedReports + kTimedCaptures;
    if (!spinUntil([&] { return storedReports(path) == total; })) {
        std::fputs("the timed captures were not all stored\n", stderr);
        return 1;
    }
    // The drain of exactly 1,000: the timed captures' reports go first.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-trim");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery(db).exec(
            QStringLiteral("DELETE FROM error_queue WHERE rowid IN (SELECT rowid FROM error_queue "
                           "ORDER BY created_at DESC, rowid DESC LIMIT %1)")
                .arg(kTimedCaptures));
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-trim");

    const auto drainStart = SteadyClock::now();
    network->report({ConnectionKind::ethernet});
    if (!spinUntil([&] { return storedReports(path) == 0; })) {
        std::fputs("the queue did not drain\n", stderr);
        return 1;
    }
    const double drainMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - drainStart).count();
    std::printf("drain of %d reports: %.0f ms in %lld requests\n", kQueuedReports, drainMs,
                static_cast<long long>(intake.requestsTo("/errors").size()));
    std::fflush(stdout);

    // The drain ends once it has found the queue empty; then the queue is closed before the program ends.
    bool closed = false;
    [[maybe_unused]] auto closing = [](QueuedErrorReporter &queued, bool &done) -> QCoro::Task<> {
        co_await queued.dispose();
        done = true;
    }(reporter, closed);
    spinUntil([&] { return closed; });
    QTest::qWait(200);
    return 0;
}
