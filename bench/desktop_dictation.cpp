#include "desktop_dictation.h"

#include "dictation_steps.h"

#include "core/providers/core_providers.h"
#include "features/transcription/state/transcription_providers.h"
#include "support/event_loop.h"

#include <QCoreApplication>

#include <cstdio>

namespace orvane::bench {

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace

DesktopDictation::DesktopDictation(const QString &folder, const AppConfig &config)
    : folder_(folder)
    , app_({
          appDataDirProvider.overrideWithValue(std::make_shared<QString>(folder + "/data")),
          appConfigProvider.overrideWithValue(std::make_shared<AppConfig>(config)),
          loggerProvider.overrideWithValue(log_),
      })
{
}

DesktopDictation::~DesktopDictation()
{
    target_.kill();
    target_.waitForFinished(5000);
}

bool DesktopDictation::waitForLogLine(const QString &part, std::chrono::milliseconds limit)
{
    return test::waitUntil([&] { return !log_->entries.filter(part).isEmpty(); }, limit);
}

bool DesktopDictation::launchTarget()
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

std::optional<double> DesktopDictation::dictate(const QString &hotkey, const QString &speech)
{
    const auto session = app_.container.read(transcriptionProvider);
    const QString before = test::readText(targetFile());
    if (!xdotool({QStringLiteral("keydown"), hotkey})
        || !test::waitUntil([&] { return session->state().status == AppStatus::recording; }, 5s))
        return std::nullopt;
    test::playIntoMicrophone(speech);

    // The release is sent by a program of its own, so this loop keeps turning meanwhile, as the app's
    // own would.
    QProcess release;
    const auto released = SteadyClock::now();
    release.start(QStringLiteral("xdotool"), {QStringLiteral("keyup"), hotkey});
    const bool arrived = test::waitUntil([&] { return test::readText(targetFile()) != before; }, 30s);
    const auto took = SteadyClock::now() - released;
    release.waitForFinished(5000);
    test::waitUntil([&] { return session->state().status == AppStatus::idle; }, 10s);
    if (!arrived)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(took).count();
}

AppConfig configFrom(const QList<QPair<QString, QString>> &variables)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    return AppConfig::fromEnvironment(environment);
}

std::optional<QString> prepareDesktopBench(const char *program, const QString &dataHome,
                                           const QString &sentence)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO")) {
        std::fprintf(stderr, "%s needs the display and microphone of scripts/with-test-env\n", program);
        return std::nullopt;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    const QString speech = dataHome + QStringLiteral("/speech.wav");
    if (!test::speakToFile(sentence, speech)) {
        std::fprintf(stderr, "%s: flite could not speak the sentence\n", program);
        return std::nullopt;
    }
    return speech;
}

int runsFromArguments(int fallback)
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--runs"));
    return at >= 0 ? arguments.value(at + 1).toInt() : fallback;
}

} // namespace orvane::bench
