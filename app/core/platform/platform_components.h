#pragma once

#include <memory>

namespace orvane {

class BinaryMessenger;
class WindowManager;

// What the runner hands the app at start: its implementations of the OS-specific components and its
// end of the channel messenger. Tests hand in fakes the same way.
struct PlatformComponents
{
    WindowManager *windowManager = nullptr;
    std::shared_ptr<BinaryMessenger> messenger{};
};

} // namespace orvane
