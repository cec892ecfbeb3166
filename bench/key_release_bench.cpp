// Key release → text in the target, timed on a real desktop (run it inside scripts/with-test-env): the
// app as the runner starts it, a text window of another program in front, the Raw hotkey held while a
// short sentence plays into the virtual microphone, then released. Timed from the release to the text
// arriving in the target's file.
//   - On X11 (xdotool's hands, a plain Qt window): for two engines, the cloud path against the loopback
//     stand-ins (orvane_fake_services) and the offline recognizer.
//   - On the environment's sway (a virtual keyboard's hands, foot): the offline recognizer, the release
//     running `orvane stop` from a sway binding (the Release program of this tree), which hands it to the
//     app over D-Bus, and the paste through the Wayland layer.
// Prints the median and spread of 20 dictations each; with no --desktop it runs both desktops, one
// after the other, each in a process of its own.
//
//   key_release_bench [--runs N] [--desktop x11|sway]
#include "desktop_dictation.h"

#include "core/config/app_config.h"
#include "fakes/services/fake_services.h"
#include "main/guarded_application.h"

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace orvane;
using namespace std::chrono_literals;

const QString kSentence = QStringLiteral("Send the report today.");
const QString kRawHotkey = QStringLiteral("super+shift+v");

void report(const char *what, std::vector<double> values)
{
    if (values.empty()) {
        std::printf("%-44s no dictation completed\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[std::size_t(q * double(values.size() - 1))]; };
    std::printf("%-44s median %7.1f ms   p10 %7.1f   p90 %7.1f   (%zu runs)\n", what, at(0.5), at(0.1),
                at(0.9), values.size());
    std::fflush(stdout);
}

// `runs` dictations through an app set up by `config`, once `ready` appears in its log.
std::vector<double> measure(const AppConfig &config, const QString &ready, const QString &speech, int runs)
{
    QTemporaryDir folder;
    bench::DesktopDictation desktop(folder.path(), config);
    std::vector<double> figures;
    if (!desktop.waitForLogLine(ready, 60s) || !desktop.launchTarget()) {
        std::fprintf(stderr, "the app or the target did not come up\n");
        return figures;
    }
    for (int run = 0; run < runs; ++run) {
        if (const auto took = desktop.dictate(kRawHotkey, speech))
            figures.push_back(*took);
        else
            std::fprintf(stderr, "dictation %d: no text arrived\n", run + 1);
    }
    return figures;
}

// The value after `name` among the program's arguments, before the application object exists.
QString argumentAfter(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return {};
}

// Runs this program once per desktop, passing the other arguments on; the figures come out together.
int runEachDesktop(int argc, char **argv)
{
    QStringList passed;
    for (int i = 1; i < argc; ++i)
        passed << QString::fromLocal8Bit(argv[i]);
    int status = 0;
    for (const char *desktop : {"x11", "sway"}) {
        std::printf("-- %s\n", desktop);
        std::fflush(stdout);
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QString::fromLocal8Bit(argv[0]), passed + QStringList{"--desktop", desktop});
        run.waitForFinished(-1);
        status = std::max(status, run.exitCode());
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    const QString desktop = argumentAfter(argc, argv, "--desktop");
    if (desktop.isEmpty())
        return runEachDesktop(argc, argv);
    const bool sway = desktop == QLatin1String("sway");
    QTemporaryDir dataHome;
    const auto speech = bench::prepareDesktopBench("key_release_bench", dataHome.path(), kSentence, sway);
    if (!speech)
        return 1;
    GuardedApplication application(argc, argv);
    const int runs = bench::runsFromArguments(20);

    if (sway) {
        report(
            "key release -> text in foot, Raw, offline, sway",
            measure(bench::configFrom({}), QStringLiteral("STT: offline recognizer loaded"), *speech, runs));
        return 0;
    }
    {
        fakes::FakeServices services;
        report("key release -> text, Raw, cloud (loopback)",
               measure(bench::configFrom(services.environment()),
                       QStringLiteral("STT: WebSocket pre-connected"), *speech, runs));
    }
    report("key release -> text, Raw, offline recognizer",
           measure(bench::configFrom({}), QStringLiteral("STT: offline recognizer loaded"), *speech, runs));
    return 0;
}
