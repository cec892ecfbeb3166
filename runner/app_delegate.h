#pragma once

#include "core/channels/method_channel.h"

#include <memory>
#include <optional>

class QApplication;

namespace orvane {

class BinaryMessenger;

// Application-level behaviour of the runner: the process outlives its last closed window, because
// dictation runs from the hotkeys and the tray with no window shown; and the application-wide
// "settings" command, passed to the app over the navigation channel.
class AppDelegate
{
public:
    // `runnerMessenger` is the runner's end of the channels; without one, showPreferences does nothing.
    AppDelegate(QApplication &application, std::shared_ptr<BinaryMessenger> runnerMessenger);

    // Asks the app to open its settings window ("openSettings"); the app does so only while its main
    // screen exists. The reply is not awaited.
    void showPreferences();

private:
    std::optional<MethodChannel> navigation_;
};

} // namespace orvane
