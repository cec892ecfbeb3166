#pragma once

#include <QNetworkReply>

#include <memory>

namespace orvane {

// A network reply owned by the code that awaits it; it is deleted through the event loop, since its
// manager may still be delivering its last signals when the owner lets go.
struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

using OwnedReply = std::unique_ptr<QNetworkReply, ReplyDeleter>;

} // namespace orvane
