#pragma once

#include "desktop_integration.h"
#include "main_window.h"

#include "core/channels/binary_messenger.h"
#include "core/providers/provider_container.h"
#include "main/app_startup.h"
#include "main/command_line_actions.h"

#include <memory>
#include <utility>
#include <vector>

namespace orvane {

class CommandLineInbox;

// The app as the runner starts it, on the real desktop of the test environment: the runner's desktop
// integration, the main window, the container with its bindings and the start-up, torn down in the
// order the app tears them down. Given an inbox, it carries out the command lines of later starts
// (`orvane start raw`), as the program does.
struct StartedApp
{
    explicit StartedApp(std::vector<ProviderOverride> overrides, CommandLineInbox *commandLines = nullptr);
    ~StartedApp();
    StartedApp(const StartedApp &) = delete;
    StartedApp &operator=(const StartedApp &) = delete;

    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers
        = BinaryMessenger::createPair();
    const DesktopIntegration desktop{messengers.second};
    MainWindow window;
    ProviderContainer container;
    AppStartup startup{container};
    CommandLineActions commandLineActions{container};
    CommandLineInbox *commandLines = nullptr;
};

} // namespace orvane
