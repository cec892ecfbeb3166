// Soak: dictations back to back on a real desktop (run it inside scripts/with-test-env), half through the
// cloud path against orvane-fake-services (a process of its own, so what it keeps does not count here),
// half through the offline recognizer, alternating Raw and AI Enhanced (cleaned up by the stand-in
// worker on the cloud path). Every 20 dictations it prints this process's resident memory, open file
// descriptors and threads: the app's, since the bench adds nothing that grows. Target: after the first
// 20, growth under 2 MB and no descriptor or thread growth.
//
//   soak_bench [--runs N]   (N dictations in all, 200 by default)
//
// In a sanitizer tree run it with ASAN_OPTIONS=quarantine_size_mb=0, or the allocator's quarantine of
// freed memory reads as growth.
#include "desktop_dictation.h"

#include "main/guarded_application.h"
#include "support/event_loop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

using namespace orvane;
using namespace std::chrono_literals;

const QString kSentence = QStringLiteral("Please send the report today.");
const QString kRawHotkey = QStringLiteral("super+shift+v");
const QString kAiHotkey = QStringLiteral("super+shift+a");
constexpr int kSampleEvery = 20;

struct Usage
{
    double residentMb = 0;
    int descriptors = 0;
    int threads = 0;
};

Usage usageNow()
{
    Usage usage;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 2 && fields.at(0) == "VmRSS:")
                usage.residentMb = fields.at(1).toDouble() / 1024.0;
            if (fields.size() >= 2 && fields.at(0) == "Threads:")
                usage.threads = fields.at(1).toInt();
        }
    }
    usage.descriptors = int(QDir(QStringLiteral("/proc/self/fd"))
                                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                                .size());
    return usage;
}

// Starts orvane-fake-services and reads the variables it prints; nothing when it does not come up.
std::optional<QList<QPair<QString, QString>>> startFakeServices(QProcess &services)
{
    services.start(QStringLiteral(ORVANE_FAKE_SERVICES), {});
    QList<QPair<QString, QString>> variables;
    QByteArray printed;
    const bool ready = services.waitForStarted(5000)
        && test::waitUntil(
                           [&] {
                               printed += services.readAllStandardOutput();
                               return printed.count("export ") >= 3 && printed.endsWith('\n');
                           },
                           30s);
    if (!ready)
        return std::nullopt;
    for (const QByteArray &line : printed.split('\n')) {
        const QByteArray assignment = line.mid(int(qstrlen("export ")));
        const qsizetype equals = assignment.indexOf('=');
        if (line.startsWith("export ") && equals > 0)
            variables.append(
                {QString::fromUtf8(assignment.left(equals)), QString::fromUtf8(assignment.mid(equals + 1))});
    }
    return variables;
}

// `runs` dictations through an app set up by `config` once `ready` is in its log, sampled every 20;
// false when the app did not come up or a dictation delivered no text.
bool soak(const char *engine, const AppConfig &config, const QString &ready, const QString &speech, int runs)
{
    QTemporaryDir folder;
    bench::DesktopDictation desktop(folder.path(), config);
    if (!desktop.waitForLogLine(ready, 60s) || !desktop.launchTarget()) {
        std::fprintf(stderr, "%s: the app or the target did not come up\n", engine);
        return false;
    }
    std::optional<Usage> baseline;
    Usage last;
    int failures = 0;
    for (int run = 1; run <= runs; ++run) {
        if (!desktop.dictate(run % 2 == 1 ? kRawHotkey : kAiHotkey, speech))
            ++failures;
        desktop.clearLog();
        if (run % kSampleEvery != 0)
            continue;
        last = usageNow();
        if (!baseline)
            baseline = last;
        std::printf("%-8s %4d dictations   RSS %8.1f MB   fds %4d   threads %3d\n", engine, run,
                    last.residentMb, last.descriptors, last.threads);
        std::fflush(stdout);
    }
    if (baseline)
        std::printf("%-8s after the first %d: RSS %+.1f MB, fds %+d, threads %+d; %d without text\n", engine,
                    kSampleEvery, last.residentMb - baseline->residentMb,
                    last.descriptors - baseline->descriptors, last.threads - baseline->threads, failures);
    return failures == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    const auto speech = bench::prepareDesktopBench("soak_bench", dataHome.path(), kSentence);
    if (!speech)
        return 1;
    GuardedApplication application(argc, argv);
    const int runs = bench::runsFromArguments(200);

    QProcess services;
    const auto variables = startFakeServices(services);
    if (!variables) {
        std::fprintf(stderr, "orvane-fake-services did not come up\n");
        return 1;
    }
    const bool cloud = soak("cloud", bench::configFrom(*variables),
                            QStringLiteral("STT: WebSocket pre-connected"), *speech, runs / 2);
    services.kill();
    services.waitForFinished(5000);
    const bool offline = soak("offline", bench::configFrom({}),
                              QStringLiteral("STT: offline recognizer loaded"), *speech, runs - runs / 2);
    return cloud && offline ? 0 : 1;
}
