/*
 * Measures dictation from end to end: a hotkey goes down, a WAV plays into the microphone, the key
 * is let go, and a change in the target window's file marks the arrival of the text.
 * prepareDesktopBench comes first, as it sets the environment and makes the WAV; launchTarget then
 * gives the text a window to land in before dictate is called. The waits turn the event loop,
 * because the measured app runs in this same process.
 */
#include "desktop_dictation.h"

#include "dictation_steps.h"
#include "sway_session.h"

#include "core/providers/core_providers.h"
#include "features/transcription/state/transcription_providers.h"
#include "support/event_loop.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

namespace orvane::bench {

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

} // namespace

// log_ and instance_ are declared before app_, so both exist when its arguments are built. The app
// gets the instance only if this process became the primary one; otherwise it gets a null pointer.
DesktopDictation::DesktopDictation(const QString &folder, const AppConfig &config)
    : folder_(folder)
    , app_(
          {
              appDataDirProvider.overrideWithValue(std::make_shared<QString>(folder + "/data")),
              appConfigProvider.overrideWithValue(std::make_shared<AppConfig>(config)),
              loggerProvider.overrideWithValue(log_),
          },
          instance_.claim({}, DBusSingleInstance::HandOver::noInstance) == DBusSingleInstance::Role::primary ? &instance_ : nullptr)
{
}

// The target is killed and waited for before its QProcess is destroyed. The session bus connection
// is shared by the whole process and outlives this object, so the service name is given back by
// hand.
DesktopDictation::~DesktopDictation()
{
    target_.kill();
    target_.waitForFinished(5000);
    QDBusConnection::sessionBus().unregisterService(QLatin1String(DBusSingleInstance::kServiceName));
}

// Lines logged before the call count too, so an old match returns at once; call clearLog first to
// wait for a new one.
bool DesktopDictation::waitForLogLine(const QString &part, std::chrono::milliseconds limit)
{
    return test::waitUntil([&] { return !log_->entries.filter(part).isEmpty(); }, limit);
}

bool DesktopDictation::launchTarget()
{
    return hands_->launchTarget(target_, targetFile());
}

std::optional<double> DesktopDictation::dictate(const QString &hotkey, const QString &speech)
{
    const auto session = app_.container.read(transcriptionProvider);
    // Earlier dictations leave their text in the file, so arrival means any difference from this
    // snapshot, not merely a file with content.
    const QString before = test::readText(targetFile());
    if (!hands_->press(hotkey)
        || !test::waitUntil([&] { return session->state().status == AppStatus::recording; }, 10s))
        return std::nullopt;
    test::playIntoMicrophone(speech);

    // Read before the release, so the cost of sending the key-up is part of the figure.
    const auto released = SteadyClock::now();
    hands_->release(hotkey);
    const bool arrived = test::waitUntil([&] { return test::readText(targetFile()) != before; }, 30s);
    // Taken before the wait for idle, which only lets the session settle for the next dictation
    // and must not lengthen the result.
    const auto took = SteadyClock::now() - released;
    test::waitUntil([&] { return session->state().status == AppStatus::idle; }, 10s);
    if (!arrived)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(took).count();
}

// Starts from an empty environment, so variables of the real one cannot leak in. If a name occurs
// twice, the later value wins.
AppConfig configFrom(const QList<QPair<QString, QString>> &variables)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    return AppConfig::fromEnvironment(environment);
}

std::optional<QString> prepareDesktopBench(const char *program, const QString &dataHome,
                                           const QString &sentence, bool onSway)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO")) {
        std::fprintf(stderr, "%s needs the display and microphone of scripts/with-test-env\n", program);
        return std::nullopt;
    }
    if (onSway && !test::enterSwaySession(false)) {
        std::fprintf(stderr, "%s: scripts/with-test-env runs no sway here\n", program);
        return std::nullopt;
    }
    // Qt reads the platform name when a GUI application is constructed, so this has to run before
    // that; child processes started later inherit both variables.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    const QString speech = dataHome + QStringLiteral("/speech.wav");
    if (!test::speakToFile(sentence, speech)) {
        std::fprintf(stderr, "%s: flite could not speak the sentence\n", program);
        return std::nullopt;
    }
    return speech;
}

// Needs a live QCoreApplication, which holds the arguments. "--runs 25" gives 25.
int runsFromArguments(int fallback)
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--runs"));
    return at >= 0 ? arguments.value(at + 1).toInt() : fallback;
}

} // namespace orvane::bench
