#pragma once

#include "services/tray/tray_wiring.h"

#include <QCoroTask>

#include <memory>

namespace orvane {

class ProviderContainer;

// What the main screen does once its first frame is on screen: register the hotkeys and set up the tray,
// check that keys may be sent to other windows (and ask for it when not), then start warming up
// recognition without waiting. The tray then follows the session's status for as long as this lives.
class MainScreenStartup
{
public:
    explicit MainScreenStartup(ProviderContainer &container);

    QCoro::Task<> run();
    // Lets the tray go before the container it came from is disposed.
    void release();

private:
    ProviderContainer &container_;
    std::shared_ptr<TrayWiring> tray_;
};

} // namespace orvane
