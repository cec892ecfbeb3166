#pragma once

#include <QString>

class QNetworkReply;

namespace orvane {

// What one trial exchange with a configured peer (a speech server, a model gateway, the recognition
// service) showed, in the terms a settings page explains to the user.
struct ConnectionCheck
{
    enum class Outcome {
        ok,
        // Nothing answered at the address: refused, unknown host, no route, TLS failure.
        unreachable,
        // Connected, or not, but no answer within the bound.
        timedOut,
        // The peer answered 401 or 403: the key is missing, wrong or not allowed.
        keyRefused,
        // The peer answered 404: the address is not the root of such a service, or the model is unknown.
        notFound,
        // Any other failure; `httpStatus` holds the status when there was one.
        failed,
    };

    Outcome outcome = Outcome::failed;
    int httpStatus = 0;

    static ConnectionCheck ok() { return {Outcome::ok, 0}; }
    // The outcome an HTTP status outside 2xx stands for.
    static ConnectionCheck fromStatus(int status);
    // The outcome of a reply that finished without an HTTP status.
    static ConnectionCheck fromTransportFailure(const QNetworkReply &reply);

    bool operator==(const ConnectionCheck &) const = default;
};

} // namespace orvane
