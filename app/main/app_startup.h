#pragma once

#include "main/desktop_tray.h"

#include <QCoroTask>

#include <memory>

namespace orvane {

class ProviderContainer;

// What the app does when it starts, whether or not its window is ever shown or drawn: load the stored
// settings (before the root view picks its first screen), register the hotkeys and set up the tray, then
// warm recognition up without waiting. Only asking for the permission to send keys waits for the main
// window's first frame, since it may put a question on the screen. The tray follows the session's status
// for as long as this lives.
class AppStartup
{
public:
    explicit AppStartup(ProviderContainer &container);

    // `navigation`: the pages the tray's items open over the main screen.
    QCoro::Task<> run(TrayWiring::Navigation navigation);
    QCoro::Task<> onFirstFrame();
    // Lets the tray go before the container it came from is disposed.
    void release();

private:
    void loadSettings();

    ProviderContainer &container_;
    std::shared_ptr<DesktopTray> tray_;
};

} // namespace orvane
