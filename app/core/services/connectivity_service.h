#pragma once

#include "core/logging/app_logger.h"
#include "core/services/network_status_source.h"

#include <QObject>

#include <memory>

namespace orvane {

// Online or offline, as the platform's reports of its network connections say: online while at least
// one connection other than "none" is reported. It says nothing about whether the backend answers. It
// assumes online until the platform's first answer, and announces only changes.
class ConnectivityService final : public QObject
{
    Q_OBJECT

public:
    ConnectivityService(std::unique_ptr<NetworkStatusSource> source, std::shared_ptr<AppLogger> logger);
    ~ConnectivityService() override;

    bool isOnline() const { return online_; }

    // Stops listening to the platform; no further statusChanged.
    void dispose();

signals:
    // The new value of isOnline, emitted only when it changes.
    void statusChanged(bool online);

private:
    void askCurrent();
    void onReport(const ConnectionKinds &kinds);
    void update(const ConnectionKinds &kinds);

    std::unique_ptr<NetworkStatusSource> source_;
    std::shared_ptr<AppLogger> logger_;
    bool online_ = true;
    bool disposed_ = false;
    std::optional<ConnectionKinds> previousReport_;
};

} // namespace orvane
