/*
 * Sorts a failed exchange into an outcome, from its HTTP status or from Qt's network error.
 */
#include "core/network/connection_check.h"

#include <QNetworkReply>

namespace orvane {

ConnectionCheck ConnectionCheck::fromStatus(int status)
{
    switch (status) {
    case 401:
    case 403: return {Outcome::keyRefused, status};
    case 404: return {Outcome::notFound, status};
    default: return {Outcome::failed, status};
    }
}

ConnectionCheck ConnectionCheck::fromTransportFailure(const QNetworkReply &reply)
{
    switch (reply.error()) {
    case QNetworkReply::TimeoutError:
    // An aborted reply also ends as cancelled, so it reads as timedOut.
    case QNetworkReply::OperationCanceledError: return {Outcome::timedOut, 0};
    // Qt raises this error for HTTP 401, hence the status.
    case QNetworkReply::AuthenticationRequiredError: return {Outcome::keyRefused, 401};
    default: return {Outcome::unreachable, 0};
    }
}

} // namespace orvane
