/*
 * Starts the app on the desktop's messenger pair, hotkeys and clipboard, and routes later command
 * lines to it until it is destroyed.
 */
#include "started_app.h"

#include "core/platform/command_line_inbox.h"
#include "main/app_bindings.h"
#include "main/run_app.h"

namespace orvane {

StartedApp::StartedApp(std::vector<ProviderOverride> overrides, CommandLineInbox *commandLines)
    : container(withAppBindings(std::move(overrides)))
    , commandLines(commandLines)
{
    startApp(container,
             {.windowManager = &window,
              .messenger = messengers.first,
              .globalHotkeys = desktop.globalHotkeys(),
              .commandLineInbox = commandLines,
              .wayland = desktop.waylandSession(),
              .clipboard = desktop.clipboard()},
             startup);
    if (commandLines)
        commandLines->setReceiver(
            [this](const QStringList &arguments) { commandLineActions.performHandedOver(arguments); });
}

StartedApp::~StartedApp()
{
    // The receiver captures this, so it is cleared before anything it uses goes away. The start-up
    // refers to the container and is therefore released before the container is disposed.
    if (commandLines)
        commandLines->setReceiver({});
    startup.release();
    container.dispose();
}

} // namespace orvane
