// Key release → text in the target, timed on a real desktop (run it inside scripts/with-test-env): the
// app as the runner starts it, a plain text window of another program in front, the Raw hotkey held
// (xdotool's hands) while a short sentence plays into the virtual microphone, then released. Timed from
// the release (the moment xdotool is asked to let go) to the text arriving in the target's file, for
// two engines: the cloud path against the loopback stand-ins (orvane_fake_services) and the offline
// recognizer. Prints the median and spread of 20 dictations each.
//
//   key_release_bench [--runs N]
#include "desktop_integration.h"
#include "main_window.h"

#include "core/channels/binary_messenger.h"
#include "core/config/app_config.h"
#include "core/providers/core_providers.h"
#include "fakes/services/fake_services.h"
#include "features/transcription/state/transcription_providers.h"
#include "main/app_bindings.h"
#include "main/app_startup.h"
#include "main/guarded_application.h"
#include "main/run_app.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QFile>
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
using SteadyClock = std::chrono::steady_clock;

const QString kSentence = QStringLiteral("Send the report today.");
const QString kRawHotkey = QStringLiteral("super+shift+v");

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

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

// One app over its own data folder, configured by `config`, with a paste target in front.
class Desktop
{
public:
    Desktop(const QString &folder, const AppConfig &config)
        : folder_(folder)
        , container_(withAppBindings({
              appDataDirProvider.overrideWithValue(std::make_shared<QString>(folder + "/data")),
              appConfigProvider.overrideWithValue(std::make_shared<AppConfig>(config)),
              loggerProvider.overrideWithValue(log_),
          }))
        , startup_(container_)
    {
        startApp(container_,
                 {.windowManager = &window_,
                  .messenger = messengers_.first,
                  .globalHotkeys = desktop_.globalHotkeys()},
                 startup_);
    }

    ~Desktop()
    {
        target_.kill();
        target_.waitForFinished(5000);
        startup_.release();
        container_.dispose();
    }

    bool waitForLogLine(const QString &part, std::chrono::milliseconds limit)
    {
        return test::waitUntil([&] { return !log_->entries.filter(part).isEmpty(); }, limit);
    }

    bool launchTarget()
    {
        target_.start(QStringLiteral(ORVANE_PASTE_TARGET), {QStringLiteral("--out"), targetFile()});
        return target_.waitForStarted(5000)
            && test::waitUntil(
                   [] {
                       QProcess name;
                       name.start(QStringLiteral("xdotool"), {"getactivewindow", "getwindowname"});
                       name.waitForFinished(5000);
                       return name.readAllStandardOutput().trimmed() == "Paste target";
                   },
                   10s);
    }

    // One Raw dictation of `speech`; the time from the key release to the text in the target, or
    // nothing when the text did not arrive.
    std::optional<double> dictate(const QString &speech)
    {
        const auto session = container_.read(transcriptionProvider);
        const QString before = readText(targetFile());
        if (!xdotool({QStringLiteral("keydown"), kRawHotkey})
            || !test::waitUntil([&] { return session->state().status == AppStatus::recording; }, 5s))
            return std::nullopt;
        QProcess player;
        player.start(QStringLiteral(ORVANE_SOURCE_DIR "/scripts/test-mic-play"), {speech});
        test::waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30s);

        // The release is sent by a program of its own, so this loop keeps turning meanwhile, as the
        // app's own would.
        QProcess release;
        const auto released = SteadyClock::now();
        release.start(QStringLiteral("xdotool"), {QStringLiteral("keyup"), kRawHotkey});
        const bool arrived = test::waitUntil([&] { return readText(targetFile()) != before; }, 30s);
        const auto took = SteadyClock::now() - released;
        release.waitForFinished(5000);
        test::waitUntil([&] { return session->state().status == AppStatus::idle; }, 10s);
        if (!arrived)
            return std::nullopt;
        return std::chrono::duration<double, std::milli>(took).count();
    }

private:
    QString targetFile() const { return folder_ + "/target.txt"; }

    QString folder_;
    std::shared_ptr<test::RecordingLogger> log_ = std::make_shared<test::RecordingLogger>();
    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers_
        = BinaryMessenger::createPair();
    DesktopIntegration desktop_{messengers_.second};
    MainWindow window_;
    ProviderContainer container_;
    AppStartup startup_;
    QProcess target_;
};

// `runs` dictations through an app set up by `config`, once `ready` appears in its log.
std::vector<double> measure(const AppConfig &config, const QString &ready, const QString &speech, int runs)
{
    QTemporaryDir folder;
    Desktop desktop(folder.path(), config);
    std::vector<double> figures;
    if (!desktop.waitForLogLine(ready, 60s) || !desktop.launchTarget()) {
        std::fprintf(stderr, "the app or the target did not come up\n");
        return figures;
    }
    for (int run = 0; run < runs; ++run) {
        if (const auto took = desktop.dictate(speech))
            figures.push_back(*took);
        else
            std::fprintf(stderr, "dictation %d: no text arrived\n", run + 1);
    }
    return figures;
}

AppConfig configFrom(const QList<QPair<QString, QString>> &variables)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    return AppConfig::fromEnvironment(environment);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO")) {
        std::fprintf(stderr, "key_release_bench needs the display and microphone of scripts/with-test-env\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    GuardedApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt >= 0 ? arguments.value(runsAt + 1).toInt() : 20;

    const QString speech = dataHome.filePath(QStringLiteral("speech.wav"));
    if (QProcess::execute(QStringLiteral("flite"), {"-voice", "rms", "-t", kSentence, "-o", speech}) != 0) {
        std::fprintf(stderr, "flite could not speak the sentence\n");
        return 1;
    }

    {
        fakes::FakeServices services;
        report("key release -> text, Raw, cloud (loopback)",
               measure(configFrom(services.environment()), QStringLiteral("STT: WebSocket pre-connected"),
                       speech, runs));
    }
    report("key release -> text, Raw, offline recognizer",
           measure(configFrom({}), QStringLiteral("STT: offline recognizer loaded"), speech, runs));
    return 0;
}
