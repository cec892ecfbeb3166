// Key release → text in the target, timed on a real desktop (run it inside scripts/with-test-env): the
// app as the runner starts it, a plain text window of another program in front, the Raw hotkey held
// (xdotool's hands) while a short sentence plays into the virtual microphone, then released. Timed from
// the release (the moment xdotool is asked to let go) to the text arriving in the target's file, for
// two engines: the cloud path against the loopback stand-ins (orvane_fake_services) and the offline
// recognizer. Prints the median and spread of 20 dictations each.
//
//   key_release_bench [--runs N]
#include "desktop_dictation.h"

#include "core/config/app_config.h"
#include "fakes/services/fake_services.h"
#include "main/guarded_application.h"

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

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    const auto speech = bench::prepareDesktopBench("key_release_bench", dataHome.path(), kSentence);
    if (!speech)
        return 1;
    GuardedApplication application(argc, argv);
    const int runs = bench::runsFromArguments(20);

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
