#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <functional>

namespace orvane::fakes {

// Plays the system browser of a sign-in: opens the address it is given, follows the authorization
// server's redirect to the loopback address as a browser would, and keeps what that page answered.
class StandInBrowser final : public QObject
{
public:
    explicit StandInBrowser(QObject *parent = nullptr);

    // What the app's URL opener does in tests; counts the addresses it was asked to open.
    std::function<bool(const QUrl &)> opener();
    // Opens nothing: a user who never comes back from the browser.
    std::function<bool(const QUrl &)> idleOpener();

    int opened() const { return opened_; }
    QUrl lastOpened() const { return lastOpened_; }
    int loopbackStatus() const { return loopbackStatus_; }
    QByteArray loopbackPage() const { return loopbackPage_; }

private:
    void visit(const QUrl &url);

    QNetworkAccessManager network_;
    int opened_ = 0;
    QUrl lastOpened_;
    int loopbackStatus_ = 0;
    QByteArray loopbackPage_;
};

} // namespace orvane::fakes
