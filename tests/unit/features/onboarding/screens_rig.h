#pragma once

#include "core/channels/binary_messenger.h"
#include "core/channels/channel_names.h"
#include "core/channels/method_channel.h"
#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "core/services/session_controls.h"
#include "fakes/fake_physical_key_map.h"
#include "fakes/recording_session_controls.h"
#include "fakes/runner/recording_paste_runner.h"
#include "fakes/scripted_auth_service.h"
#include "fakes/scripted_recorder_component.h"
#include "features/auth/state/auth_providers.h"
#include "services/audio/audio_recorder_provider.h"
#include "unit/services/hotkey/fake_global_hotkey_component.h"

#include "support/event_loop.h"
#include "support/recording_error_reporter.h"
#include "support/recording_logger.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace orvane::test {

// The app's container as the screens before the main screen use it, over a private data folder: the
// runner's ends of the paste and Fn-key channels, its hotkeys and key naming played by fakes, a
// microphone that is always allowed, and an account service whose sign-ins the test scripts. With a
// backend the account exists; without one there is none to sign in to. `restart` is a new run over the
// same data folder and account.
class ScreensRig
{
public:
    explicit ScreensRig(bool withBackend)
        : withBackend_(withBackend)
    {
        fnRunner_.setMethodCallHandler([](MethodCall call) -> QCoro::Task<MethodResult> {
            if (call.method == QLatin1String("getFnKeySystemAction"))
                co_return MethodResult::success(QStringLiteral("doNothing"));
            co_return MethodResult::success(true);
        });
        restart();
    }
    ~ScreensRig() { dispose(); }

    ProviderContainer &container() { return *container_; }

    void restart()
    {
        dispose();
        auto microphone = std::make_unique<fakes::ScriptedRecorderComponent>();
        container_ = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            appDataDirProvider.overrideWithValue(std::make_shared<QString>(dataDir.path())),
            loggerProvider.overrideWithValue(logger),
            errorReporterProvider.overrideWithValue(reporter),
            workerUrlProvider.overrideWithValue(
                std::make_shared<QString>(withBackend_ ? QStringLiteral("http://127.0.0.1:9") : QString())),
            authServiceProvider.overrideWithValue(auth),
            sessionControlsProvider.overrideWithValue(std::make_shared<RecordingSessionControls>()),
            audioRecorderProvider.overrideWithValue(
                std::make_shared<AudioRecorderService>(std::move(microphone), logger)),
        });
        container_->set(
            platformComponentsProvider,
            {.messenger = messengers.first, .globalHotkeys = &desktopHotkeys, .physicalKeys = &physicalKeys});
    }

    QTemporaryDir dataDir;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<RecordingErrorReporter> reporter = std::make_shared<RecordingErrorReporter>();
    std::shared_ptr<fakes::ScriptedAuthService> auth = std::make_shared<fakes::ScriptedAuthService>();
    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers
        = BinaryMessenger::createPair();
    fakes::RecordingPasteRunner pasteRunner{messengers.second};
    FakeGlobalHotkeyComponent desktopHotkeys;
    fakes::FakePhysicalKeyMap physicalKeys;

private:
    void dispose()
    {
        // Answers already on their way over the channels arrive first: a reply lost with its messenger
        // would leave the question's coroutine waiting forever.
        spinFor(std::chrono::milliseconds(50));
        if (container_)
            container_->dispose();
        container_.reset();
    }

    bool withBackend_;
    MethodChannel fnRunner_{channel_names::kFnKey, messengers.second};
    std::unique_ptr<ProviderContainer> container_;
};

} // namespace orvane::test
