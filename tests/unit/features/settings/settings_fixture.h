#pragma once

#include "core/channels/binary_messenger_provider.h"
#include "core/platform/platform_components_provider.h"
#include "core/services/session_controls.h"
#include "fakes/recording_session_controls.h"
#include "features/settings/state/settings_providers.h"
#include "services/autostart/autostart_provider.h"
#include "unit/features/store_test_fixture.h"
#include "unit/services/hotkey/fake_global_hotkey_component.h"

#include <QCoroTask>

#include <stdexcept>

namespace orvane::test {

// The settings notifier in a container of its own over a real preference file, the real hotkey notifier
// on a fake system-hotkey component, presets from the real store, and microphones the test lists.
class SettingsFixture : public StoreTestFixture
{
protected:
    ~SettingsFixture() override
    {
        if (container)
            container->dispose();
    }

    // Builds the container with the fixture's fakes and `extraOverrides` (once).
    ProviderContainer &build()
    {
        if (container)
            return *container;
        std::vector<ProviderOverride> all = overrides();
        all.push_back(binaryMessengerProvider.overrideWithValue(messengers.first));
        all.push_back(sessionControlsProvider.overrideWithValue(session));
        all.push_back(
            micListerProvider.overrideWithValue(std::make_shared<MicLister>([this] { return listMics(); })));
        all.push_back(autostartEntryProvider.overrideWithValue(std::make_shared<AutostartEntry>(
            dir_.filePath(QStringLiteral("autostart")), QStringLiteral("/usr/bin/orvane"))));
        all.insert(all.end(), extraOverrides.begin(), extraOverrides.end());
        container = std::make_unique<ProviderContainer>(std::move(all));
        container->set(platformComponentsProvider,
                       PlatformComponents{.globalHotkeys = &hotkeys, .wayland = wayland});
        return *container;
    }

    // Loads the stored settings into the cells, as the start-up does, then makes the notifier.
    std::shared_ptr<SettingsNotifier> startSettings()
    {
        build();
        container->read(settingsPersistenceProvider)->load();
        return container->read(settingsProvider);
    }

    QCoro::Task<QList<MicDevice>> listMics()
    {
        ++micListings;
        if (micsFail)
            throw std::runtime_error("the sound server went away");
        co_return QList<MicDevice>(mics); // a copy: QCoro moves from a named member
    }

    QList<MicDevice> mics{{QStringLiteral("pipemic"), QStringLiteral("Virtual microphone")},
                          {QStringLiteral("usb-headset"), QStringLiteral("USB Headset")}};
    bool micsFail = false;
    int micListings = 0;
    FakeGlobalHotkeyComponent hotkeys;
    // The session the page is shown in: X11 unless a test says otherwise.
    WaylandSession wayland{};
    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers
        = BinaryMessenger::createPair();
    std::shared_ptr<RecordingSessionControls> session = std::make_shared<RecordingSessionControls>();
    std::vector<ProviderOverride> extraOverrides;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace orvane::test
