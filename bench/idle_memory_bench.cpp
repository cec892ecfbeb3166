// Resident memory of the idle application as a user has it: the Release `orvane`, started as a child on
// a data folder of its own with the first-start flow already completed, so the main window is shown
// (run it inside scripts/with-test-env). Cases:
//   cloud              the streaming engine (a key in the environment, an address where nothing
//                      listens, so its warm-up connection fails at once), 15 s after the main screen
//   offline loaded     the offline engine (the default), 15 s after the main screen, the warm-up's
//                      model loaded
//   offline released   the offline engine once its model was released (the idle period shortened to
//                      5 s through ORVANE_OFFLINE_MODEL_IDLE_SECONDS), 3 s after the release
// Each figure is the median of the runs (3, or --runs N); the median run's mappings are broken down by
// what they hold (with --files also each mapped file over half a megabyte). `--app PATH` measures another
// build of the program, to compare two back to back. Target: cloud <= 60 MB, offline released within 15 MB of
// cloud.
#include "core/settings/settings_registry.h"
#include "core/storage/preference_store.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace orvane;
using namespace std::chrono_literals;

constexpr double kCloudTargetMb = 60;
constexpr double kReleasedAboveCloudTargetMb = 15;
constexpr auto kIdleBeforeMeasuring = 15s;
constexpr auto kSettleAfterRelease = 3s;

struct Case
{
    const char *name;
    QList<QPair<QString, QString>> variables;
    // A console line to wait for before the settle time, or empty.
    QString awaitedLine;
    std::chrono::milliseconds settle;
};

// Where a resident page lives, judged from its mapping. glibc's extra malloc arenas are anonymous
// mappings aligned to their 64 MiB reservation; pthread stacks are anonymous 8 MiB ones.
QString kindOf(const QString &name, unsigned long long start, unsigned long long sizeKb)
{
    if (name == QLatin1String("[heap]"))
        return QStringLiteral("heap (main malloc arena)");
    if (name == QLatin1String("[stack]"))
        return QStringLiteral("main thread stack");
    if (name.isEmpty()) {
        if (sizeKb == 8192)
            return QStringLiteral("thread stacks");
        if (start % (64ULL << 20) == 0)
            return QStringLiteral("malloc arenas of other threads");
        return QStringLiteral("other anonymous (large allocations, images)");
    }
    if (name.contains(QLatin1String(".so")))
        return QStringLiteral("shared libraries");
    if (name.contains(QLatin1String("/fonts/")) || name.contains(QLatin1String("fontconfig")))
        return QStringLiteral("fonts and font caches");
    if (name.startsWith(QLatin1String("/SYSV")) || name.startsWith(QLatin1String("/memfd:"))
        || name.startsWith(QLatin1String("/dev/")))
        return QStringLiteral("shared memory (X images)");
    if (name.startsWith(QLatin1Char('[')))
        return QStringLiteral("kernel ([vdso], [vvar])");
    return QStringLiteral("other files");
}

struct Sample
{
    double residentMb = 0;
    QString status; // RssAnon / RssFile / RssShmem / Threads
    std::map<QString, double> kindsMb;
    std::map<QString, double> filesMb;
};

Sample sampleOf(qint64 pid)
{
    Sample sample;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 2)
                continue;
            if (fields[0] == "VmRSS:")
                sample.residentMb = fields[1].toDouble() / 1024;
            if (fields[0] == "RssAnon:" || fields[0] == "RssFile:" || fields[0] == "RssShmem:")
                sample.status += QStringLiteral("%1 %2 MB  ")
                                     .arg(QString::fromLatin1(fields[0].chopped(1)))
                                     .arg(fields[1].toDouble() / 1024, 0, 'f', 1);
            if (fields[0] == "Threads:")
                sample.status += QStringLiteral("threads %1").arg(QString::fromLatin1(fields[1]));
        }
    }
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return sample;
    QString kind;
    QString file;
    for (const QByteArray &raw : smaps.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() >= 5 && fields[0].contains(QLatin1Char('-'))
            && !fields[0].endsWith(QLatin1Char(':'))) {
            const QStringList range = fields[0].split(QLatin1Char('-'));
            const unsigned long long start = range[0].toULongLong(nullptr, 16);
            const unsigned long long end = range[1].toULongLong(nullptr, 16);
            file = fields.mid(5).join(QLatin1Char(' '));
            kind = kindOf(file, start, (end - start) / 1024);
        } else if (fields.size() >= 2 && fields[0] == QLatin1String("Rss:")) {
            sample.kindsMb[kind] += fields[1].toDouble() / 1024;
            if (file.startsWith(QLatin1Char('/')))
                sample.filesMb[file] += fields[1].toDouble() / 1024;
        }
    }
    return sample;
}

// Starts the app on a fresh data folder with the first-start flow completed, waits for its main
// screen, then for `idle.awaitedLine` and the settle time, and samples it.
std::optional<Sample> measure(const Case &idle, const QString &program)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/data");
    {
        PreferenceStore preferences(data + QStringLiteral("/Orvane/preferences.sqlite"),
                                    std::make_shared<test::RecordingLogger>(),
                                    std::make_shared<SystemClock>());
        preferences.setValue(settings::onboardingComplete, true);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char *unset : {"ORVANE_BACKEND_URL", "ORVANE_RELEASE_FEED_URL", "ORVANE_DEEPGRAM_API_KEY",
                              "ORVANE_LLM_API_KEY", "ORVANE_OFFLINE_MODEL_IDLE_SECONDS"})
        environment.insert(QString::fromLatin1(unset), QString());
    for (const auto &[name, value] : idle.variables)
        environment.insert(name, value);

    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(program, {});
    QByteArray console;
    const auto printed = [&](const char *line) {
        console += app.readAll();
        return console.contains(line);
    };
    std::optional<Sample> sample;
    if (!test::waitUntil([&] { return printed("Root view: showing the main screen"); }, 30s))
        std::fprintf(stderr, "%s: the main screen was not shown\n", idle.name);
    else if (!idle.awaitedLine.isEmpty()
             && !test::waitUntil([&] { return printed(idle.awaitedLine.toUtf8().constData()); }, 60s))
        std::fprintf(stderr, "%s: no \"%s\" from the app\n", idle.name, qPrintable(idle.awaitedLine));
    else {
        test::spinFor(idle.settle);
        sample = sampleOf(app.processId());
    }
    app.terminate();
    if (!app.waitForFinished(10000))
        app.kill();
    app.waitForFinished(5000);
    return sample;
}

// The entries of `mb` from the largest, those under `floorMb` left out.
void printLargest(const std::map<QString, double> &mb, double floorMb, const char *indent)
{
    std::vector<std::pair<double, QString>> largest;
    for (const auto &[what, size] : mb) {
        if (size >= floorMb)
            largest.emplace_back(size, what);
    }
    std::sort(largest.rbegin(), largest.rend());
    for (const auto &[size, what] : largest)
        std::printf("%s%6.1f MB  %s\n", indent, size, qPrintable(what));
}

void printSample(const char *name, const std::vector<Sample> &runs, bool files)
{
    const Sample &median = runs[runs.size() / 2];
    std::printf("%-17s %6.1f MB  (runs:", name, median.residentMb);
    for (const Sample &run : runs)
        std::printf(" %.1f", run.residentMb);
    std::printf(")\n    %s\n", qPrintable(median.status));
    printLargest(median.kindsMb, 0.05, "    ");
    if (files)
        printLargest(median.filesMb, 0.5, "        file ");
}

// The value given after `option` on the command line, else empty.
QString optionValue(const char *option)
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    return at >= 0 ? arguments.value(at + 1) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::fputs("idle_memory_bench needs the display and session bus of scripts/with-test-env\n", stderr);
        return 1;
    }
    const std::vector<Case> cases{
        {"cloud",
         {{QStringLiteral("ORVANE_DEEPGRAM_API_KEY"), QStringLiteral("bench-key")},
          {QStringLiteral("ORVANE_STT_URL"), QStringLiteral("ws://127.0.0.1:9")}},
         {},
         kIdleBeforeMeasuring},
        {"offline loaded", {}, QStringLiteral("STT: offline recognizer loaded"), kIdleBeforeMeasuring},
        {"offline released",
         {{QStringLiteral("ORVANE_OFFLINE_MODEL_IDLE_SECONDS"), QStringLiteral("5")}},
         QStringLiteral("STT: offline recognizer released"),
         kSettleAfterRelease},
    };
    const QString runsGiven = optionValue("--runs");
    const int runs = runsGiven.isEmpty() ? 3 : std::max(1, runsGiven.toInt());
    const QString programGiven = optionValue("--app");
    const QString program = programGiven.isEmpty() ? QStringLiteral(ORVANE_APP_BINARY) : programGiven;
    std::map<QString, double> medians;
    for (const Case &idle : cases) {
        std::vector<Sample> samples;
        for (int run = 0; run < runs; ++run) {
            std::optional<Sample> sample = measure(idle, program);
            if (!sample)
                return 1;
            samples.push_back(std::move(*sample));
        }
        std::sort(samples.begin(), samples.end(),
                  [](const Sample &a, const Sample &b) { return a.residentMb < b.residentMb; });
        printSample(idle.name, samples, QCoreApplication::arguments().contains(QStringLiteral("--files")));
        medians[QString::fromLatin1(idle.name)] = samples[samples.size() / 2].residentMb;
    }
    const double cloud = medians[QStringLiteral("cloud")];
    const double aboveCloud = medians[QStringLiteral("offline released")] - cloud;
    std::printf(
        "cloud %.1f MB (target <= %.0f MB: %s); offline released - cloud %+.1f MB (target <= %.0f MB: "
        "%s)\n",
        cloud, kCloudTargetMb, cloud <= kCloudTargetMb ? "met" : "MISSED", aboveCloud,
        kReleasedAboveCloudTargetMb, aboveCloud <= kReleasedAboveCloudTargetMb ? "met" : "MISSED");
    return 0;
}
