// Process start → first frame of the main screen, timed on a real desktop (run it inside
// scripts/with-test-env, from a Release tree): the `orvane` program started as a user starts it, over a
// data folder whose first-start flow is complete and with no outside service configured, so it opens
// straight on the main screen. The program says when that screen's first frame is drawn in a DEBUG log
// line (ORVANE_LOG_DEBUG=1), which it echoes to its console; the time is taken when that line arrives.
// One start first warms the disk cache, then the median and spread of 10 starts (--runs N) are printed.
// Target: 400 ms.
//
//   first_frame_bench [--runs N]
#include "desktop_dictation.h"

#include "main/onboarding_progress.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace orvane;
using namespace std::chrono_literals;

constexpr double kTargetMs = 400;
const QByteArray kFirstFrameLine = "Root view: first frame of the main screen drawn";

// A data folder where the first-start flow was finished, as after a user's first start.
bool prepareDataHome(const QString &dataHome)
{
    const QString appData = dataHome + QStringLiteral("/Orvane");
    if (!QDir().mkpath(appData))
        return false;
    try {
        auto store = std::make_shared<PreferenceStore>(appData + QStringLiteral("/preferences.sqlite"),
                                                       std::make_shared<test::RecordingLogger>(),
                                                       std::make_shared<SystemClock>());
        OnboardingProgress(store).completeOnboarding();
        return true;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "first_frame_bench: could not prepare the data folder: %s\n", error.what());
        return false;
    }
}

// One start of the program; the milliseconds until its main screen's first frame, or nothing when it
// did not come within 20 s.
std::optional<double> timeOneStart(const QProcessEnvironment &environment)
{
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    std::optional<double> firstFrame;
    QElapsedTimer clock;
    QObject::connect(&app, &QProcess::readyReadStandardOutput, &app, [&] {
        output += app.readAllStandardOutput();
        if (!firstFrame && output.contains(kFirstFrameLine))
            firstFrame = double(clock.nsecsElapsed()) / 1e6;
    });
    clock.start();
    app.start(QStringLiteral(ORVANE_PROGRAM), {});
    test::waitUntil([&] { return firstFrame.has_value() || app.state() == QProcess::NotRunning; }, 20s);
    app.terminate();
    if (!app.waitForFinished(5000)) {
        app.kill();
        app.waitForFinished(5000);
    }
    if (!firstFrame)
        std::fprintf(stderr, "no first frame; the program said:\n%s\n", output.right(2000).constData());
    return firstFrame;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr,
                     "first_frame_bench needs the display and session bus of scripts/with-test-env\n");
        return 1;
    }
    QTemporaryDir dataHome;
    if (!dataHome.isValid() || !prepareDataHome(dataHome.path()))
        return 1;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    environment.insert(QStringLiteral("ORVANE_LOG_DEBUG"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char *service :
         {"ORVANE_BACKEND_URL", "ORVANE_DEEPGRAM_API_KEY", "ORVANE_LLM_API_KEY", "ORVANE_RELEASE_FEED_URL"})
        environment.insert(QString::fromLatin1(service), QString());

    if (!timeOneStart(environment))
        return 1;
    std::vector<double> times;
    const int runs = bench::runsFromArguments(10);
    for (int run = 0; run < runs; ++run) {
        if (const auto took = timeOneStart(environment))
            times.push_back(*took);
    }
    if (times.empty())
        return 1;
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[std::size_t(q * double(times.size() - 1))]; };
    std::printf("process start -> main screen's first frame: median %.1f ms   min %.1f   max %.1f   (%zu "
                "runs, target %.0f ms: %s)\n",
                at(0.5), times.front(), times.back(), times.size(), kTargetMs,
                at(0.5) <= kTargetMs ? "met" : "NOT MET");
    return 0;
}
