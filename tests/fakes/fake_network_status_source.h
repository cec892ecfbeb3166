#pragma once

#include "core/services/network_status_source.h"

namespace orvane::fakes {

// The platform's network reports, told by the test: `now` is what current() answers (nothing: the
// platform cannot tell), `report` sends a change.
class FakeNetworkStatusSource final : public NetworkStatusSource
{
public:
    explicit FakeNetworkStatusSource(std::optional<ConnectionKinds> now)
        : now_(std::move(now))
    {
    }

    std::optional<ConnectionKinds> current() override
    {
        ++currentCalls;
        return now_;
    }

    void report(const ConnectionKinds &kinds)
    {
        now_ = kinds;
        emit changed(kinds);
    }

    int currentCalls = 0;

private:
    std::optional<ConnectionKinds> now_;
};

} // namespace orvane::fakes
