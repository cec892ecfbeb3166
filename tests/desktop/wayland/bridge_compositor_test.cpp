// A compositor that offers none of the protocols the Wayland paste needs (a virtual keyboard,
// data-control, the toplevel list), run by tests/desktop/wayland/with-compositor: Mutter (GNOME's) or
// Weston. Orvane's windows and paste go through Xwayland there, which cannot see or reach a native
// Wayland window in front. A dictation started and stopped from the command line (`orvane start raw`,
// `orvane stop`, as a desktop shortcut runs them) must then keep the words in a note, never report them
// pasted. Under Mutter this pins a false "pasted" seen before: Mutter fetches every new X11 clipboard
// itself, and that fetch was taken for the target's.
#include "dictation_outcome.h"
#include "started_app.h"

#include "instance/dbus_single_instance.h"

#include "features/transcription/state/transcription_providers.h"
#include "support/event_loop.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::waitUntil;

// A later start of the program, handing its command line to the app under test; the event loop turns
// meanwhile, since this process answers the hand-over.
void runOrvane(const QStringList &arguments)
{
    QProcess orvane;
    orvane.start(QStringLiteral(ORVANE_PROGRAM), arguments);
    ASSERT_TRUE(orvane.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return orvane.state() == QProcess::NotRunning; }, 15s))
        << arguments.join(' ').toStdString();
    EXPECT_EQ(orvane.exitCode(), 0) << orvane.readAllStandardError().toStdString();
}

class BridgeCompositorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString compositor = qEnvironmentVariable("ORVANE_TEST_COMPOSITOR");
        if ((compositor != QLatin1String("mutter") && compositor != QLatin1String("weston"))
            || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            || qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO"))
            GTEST_SKIP()
                << "needs tests/desktop/wayland/with-compositor mutter|weston inside scripts/with-test-env";
        ASSERT_TRUE(dir.isValid());
        speech = dir.filePath(QStringLiteral("speech.wav"));
        ASSERT_TRUE(test::speakToFile(test::kSpokenSentence, speech));
        ASSERT_EQ(instance.claim({}, DBusSingleInstance::HandOver::noInstance), DBusSingleInstance::Role::primary);
    }

    void TearDown() override
    {
        if (target.state() != QProcess::NotRunning) {
            target.kill();
            target.waitForFinished(5000);
        }
        app.reset();
        QDBusConnection::sessionBus().unregisterService(QLatin1String(DBusSingleInstance::kServiceName));
    }

    QTemporaryDir dir;
    QString speech;
    QProcess target;
    std::shared_ptr<test::RecordingLogger> log_ = std::make_shared<test::RecordingLogger>();
    DBusSingleInstance instance;
    std::unique_ptr<StartedApp> app;
};

TEST_F(BridgeCompositorTest, ANativeWaylandWindowInFrontGetsNoFalsePasteAndTheWordsAreKeptInANote)
{
    app = std::make_unique<StartedApp>(test::offlineAppOverrides(dir.filePath("data"), log_), &instance);
    ASSERT_TRUE(test::waitForOfflineRecognizer(*log_)) << log_->entries.join('\n').toStdString();
    const auto session = app->container.read(transcriptionProvider);
    const test::ErrorMessages messages(*session);

    // A GTK window on Wayland in front.
    const QString targetText = dir.filePath(QStringLiteral("target.txt"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("wayland"));
    target.setProcessEnvironment(environment);
    target.start(
        QStringLiteral(ORVANE_GTK_PASTE_TARGET),
        {QStringLiteral("--title"), QStringLiteral("GTK target"), QStringLiteral("--out"), targetText});
    ASSERT_TRUE(target.waitForStarted(5000));
    // Nothing here can see a native window: give it the time it takes to map and take the focus.
    test::spinFor(2s);

    runOrvane({QStringLiteral("start"), QStringLiteral("raw")});
    ASSERT_TRUE(waitUntil([&] { return session->state().status == AppStatus::recording; }, 15s))
        << log_->entries.join('\n').toStdString();
    ASSERT_TRUE(test::playIntoMicrophone(speech));
    runOrvane({QStringLiteral("stop")});

    test::expectKeptInANote(app->container, *session, targetText, messages);
}

} // namespace
} // namespace orvane
