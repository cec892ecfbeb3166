#pragma once

#include <memory>

namespace orvane {

class BinaryMessenger;

// Everything native the runner offers the app over the channels, built once at start on the runner's
// end of the messenger and kept until the process ends: the paste simulator and the overlay on the
// paste channel, the Fn key monitor on the Fn-key channel, all over this session's X connection.
class DesktopIntegration
{
public:
    explicit DesktopIntegration(std::shared_ptr<BinaryMessenger> runnerMessenger);
    ~DesktopIntegration();

    DesktopIntegration(const DesktopIntegration &) = delete;
    DesktopIntegration &operator=(const DesktopIntegration &) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace orvane
