/*
 * Hands out URL openers that count and remember each address; the one from `opener()` also fetches
 * it. The opener returns before any answer arrives, so the outcome appears only once the event
 * loop has run the request and its redirects.
 */
#include "fakes/stand_in_browser.h"

#include <QNetworkReply>

namespace orvane::fakes {

StandInBrowser::StandInBrowser(QObject *parent)
    : QObject(parent)
{
    // Redirects must come back as plain 3xx replies, because `visit` follows them itself and needs
    // to know the address that finally answered.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

std::function<bool(const QUrl &)> StandInBrowser::opener()
{
    return [this](const QUrl &url) {
        ++opened_;
        lastOpened_ = url;
        visit(url);
        return true;
    };
}

std::function<bool(const QUrl &)> StandInBrowser::idleOpener()
{
    return [this](const QUrl &url) {
        ++opened_;
        lastOpened_ = url;
        return true;
    };
}

void StandInBrowser::visit(const QUrl &url)
{
    QNetworkReply *reply = network_.get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
        if (status >= 300 && status < 400 && location.isValid()) {
            // A relative Location is resolved against the address just fetched, and an absolute
            // one replaces it.
            visit(url.resolved(location));
            return;
        }
        if (url.host() == QLatin1String("127.0.0.1") && url.path() == QLatin1String("/")) {
            loopbackStatus_ = status;
            loopbackPage_ = reply->readAll();
        }
    });
}

} // namespace orvane::fakes
