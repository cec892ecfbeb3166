#include "core/services/connectivity_service.h"

#include <QTimer>

#include <algorithm>

namespace orvane {

ConnectivityService::ConnectivityService(std::unique_ptr<NetworkStatusSource> source,
                                         std::shared_ptr<AppLogger> logger)
    : source_(std::move(source))
    , logger_(std::move(logger))
{
    connect(source_.get(), &NetworkStatusSource::changed, this, &ConnectivityService::onReport);
    // Asked from the event loop, so whoever creates the service gets it back at once and the platform's
    // first answer arrives like any later one.
    QTimer::singleShot(0, this, &ConnectivityService::askCurrent);
}

ConnectivityService::~ConnectivityService() = default;

void ConnectivityService::dispose()
{
    disposed_ = true;
    source_->disconnect(this);
}

void ConnectivityService::askCurrent()
{
    if (disposed_)
        return;
    if (const std::optional<ConnectionKinds> kinds = source_->current())
        update(*kinds);
}

void ConnectivityService::onReport(const ConnectionKinds &kinds)
{
    // A platform repeats itself (one change can arrive as several reports); only a different list counts.
    if (previousReport_ == kinds)
        return;
    previousReport_ = kinds;
    update(kinds);
}

void ConnectivityService::update(const ConnectionKinds &kinds)
{
    const bool online = std::any_of(kinds.cbegin(), kinds.cend(),
                                    [](ConnectionKind kind) { return kind != ConnectionKind::none; });
    if (online == online_)
        return;
    online_ = online;
    logger_->info(online ? QStringLiteral("Connectivity: online") : QStringLiteral("Connectivity: offline"));
    emit statusChanged(online);
}

} // namespace orvane
