#pragma once

// The main window over a whole session in one container, as the app builds it, for the benches of
// its screens: scripted recognition, language model and microphone, a recording runner, real stores in
// a temporary folder.
#include "core/channels/binary_messenger_provider.h"
#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "fakes/runner/recording_paste_runner.h"
#include "fakes/scripted_llm_service.h"
#include "fakes/scripted_recorder_component.h"
#include "fakes/scripted_stt_service.h"
#include "features/notes/state/notes_providers.h"
#include "features/transcription/state/transcription_providers.h"
#include "main/app_bindings.h"
#include "main/app_pages_factory.h"
#include "services/audio/audio_recorder_provider.h"
#include "services/llm/llm_providers.h"
#include "services/stt/stt_service_provider.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

namespace orvane::bench {

// What a screen bench runs in: drawn off screen unless told otherwise, the app's data in a temporary
// folder. Made before the QApplication.
struct BenchEnvironment
{
    BenchEnvironment()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    }

    QTemporaryDir dataHome;
};

inline QCoro::Task<> noPause(std::chrono::milliseconds)
{
    co_return;
}

struct MainWindow
{
    MainWindow()
    {
        auto component = std::make_unique<fakes::ScriptedRecorderComponent>();
        auto recorder = std::make_shared<AudioRecorderService>(std::move(component), logger);
        auto [appEnd, runnerEnd] = BinaryMessenger::createPair();
        runner = std::make_unique<fakes::RecordingPasteRunner>(runnerEnd);
        auto store = std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("preferences.sqlite")),
                                                       logger, clock);
        container = std::make_unique<ProviderContainer>(withAppBindings({
            preferenceStoreProvider.overrideWithValue(store),
            loggerProvider.overrideWithValue(logger),
            documentsDirProvider.overrideWithValue(std::make_shared<QString>(dir.path())),
            binaryMessengerProvider.overrideWithValue(appEnd),
            sttServiceProvider.overrideWithValue(stt),
            offlineFallbackSttProvider.overrideWithValue(std::shared_ptr<SttService>()),
            audioRecorderProvider.overrideWithValue(recorder),
            llmServiceProvider.overrideWithValue(std::make_shared<fakes::ScriptedLlmService>()),
            sessionSleepProvider.overrideWithValue(std::make_shared<SessionSleep>(noPause)),
        }));
        container->set(platformComponentsProvider, PlatformComponents{});
        AppTheme::apply(*qApp, *logger);
        window.reset(createMainScreen(*container, makeAppPages(*container)));
        window->resize(480, 720);
        window->show();
        test::spinFor(std::chrono::milliseconds(100));
    }

    ~MainWindow()
    {
        window.reset();
        container->dispose();
        test::spinFor(std::chrono::milliseconds(20));
    }

    QTemporaryDir dir;
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    std::shared_ptr<SystemClock> clock = std::make_shared<SystemClock>();
    std::shared_ptr<fakes::ScriptedSttService> stt = std::make_shared<fakes::ScriptedSttService>();
    std::unique_ptr<fakes::RecordingPasteRunner> runner;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
};

} // namespace orvane::bench
