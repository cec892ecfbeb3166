/*
 * Turns Qt's network information into connection kinds, loading a backend on the first request and
 * forwarding its changes from then on. current() first goes through ensureLoaded(), which also
 * connects the signals, and then through read(), which maps reachability and transport medium to
 * one kind. The signal handler calls the same read(), so asked-for and pushed answers follow the
 * same rules.
 */
#include "core/services/qt_network_status_source.h"

#include <QNetworkInformation>

namespace orvane {

namespace {

ConnectionKind kindOf(QNetworkInformation::TransportMedium medium)
{
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet: return ConnectionKind::ethernet;
    case QNetworkInformation::TransportMedium::WiFi: return ConnectionKind::wifi;
    case QNetworkInformation::TransportMedium::Cellular: return ConnectionKind::mobile;
    case QNetworkInformation::TransportMedium::Bluetooth: return ConnectionKind::bluetooth;
    case QNetworkInformation::TransportMedium::Unknown: return ConnectionKind::other;
    }
    return ConnectionKind::other;
}

} // namespace

QtNetworkStatusSource::QtNetworkStatusSource(std::shared_ptr<AppLogger> logger)
    : logger_(std::move(logger))
{
}

bool QtNetworkStatusSource::ensureLoaded()
{
    // The first attempt is final: a failed load is not retried, and a second call can neither log
    // again nor connect the signals twice.
    if (tried_)
        return loaded_;
    tried_ = true;
    // NetworkManager knows the connections themselves; the other backends only guess from routes.
    loaded_ = QNetworkInformation::loadBackendByName(QStringLiteral("networkmanager"))
        || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    auto *information = QNetworkInformation::instance();
    if (!loaded_ || !information) {
        loaded_ = false;
        logger_->warning(
            QStringLiteral("Connectivity: no network information backend could be loaded (available: %1); "
                           "assuming online")
                .arg(QNetworkInformation::availableBackends().join(QStringLiteral(", "))));
        return false;
    }
    logger_->info(QStringLiteral("Connectivity: following the %1 backend").arg(information->backendName()));
    // When the state reads as unknown, nothing is emitted.
    const auto report = [this] {
        if (const auto kinds = read())
            emit changed(*kinds);
    };
    // Both signals are needed: a switch from Wi-Fi to Ethernet can leave the reachability at
    // Online and change the medium alone.
    connect(information, &QNetworkInformation::reachabilityChanged, this, report);
    connect(information, &QNetworkInformation::transportMediumChanged, this, report);
    return true;
}

std::optional<ConnectionKinds> QtNetworkStatusSource::current()
{
    if (!ensureLoaded())
        return std::nullopt;
    return read();
}

std::optional<ConnectionKinds> QtNetworkStatusSource::read() const
{
    // Not null here, because read() runs only after ensureLoaded() has succeeded.
    const auto *information = QNetworkInformation::instance();
    switch (information->reachability()) {
    case QNetworkInformation::Reachability::Unknown: return std::nullopt;
    case QNetworkInformation::Reachability::Disconnected: return ConnectionKinds{ConnectionKind::none};
    // An unknown medium still counts as a connection: Site over Unknown gives {other}, not an
    // absent answer.
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return ConnectionKinds{kindOf(information->transportMedium())};
    }
    return std::nullopt;
}

} // namespace orvane
