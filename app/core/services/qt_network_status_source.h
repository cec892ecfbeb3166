#pragma once

#include "core/logging/app_logger.h"
#include "core/services/network_status_source.h"

#include <memory>

namespace orvane {

// The platform's reports through Qt's network information: the NetworkManager backend when
// NetworkManager answers on the system bus, else whichever backend Qt can load. No connection
// ("disconnected") is reported as "none"; any reachability from local network to the internet as one
// connection of the transport medium in use. When no backend loads, it reports nothing (the service then
// stays online) and logs once why.
class QtNetworkStatusSource final : public NetworkStatusSource
{
    Q_OBJECT

public:
    explicit QtNetworkStatusSource(std::shared_ptr<AppLogger> logger);

    std::optional<ConnectionKinds> current() override;

private:
    bool ensureLoaded();
    std::optional<ConnectionKinds> read() const;

    std::shared_ptr<AppLogger> logger_;
    bool tried_ = false;
    bool loaded_ = false;
};

} // namespace orvane
