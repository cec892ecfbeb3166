#pragma once

#include <QTimer>

#include <chrono>

class QNetworkReply;

namespace orvane {

// Bounds one network reply in two phases: until the request has gone out (connecting, the TLS
// handshake, sending) by the connect bound, then by the receive bound of silence from the peer,
// started again whenever bytes arrive. On expiry it aborts the reply, which then finishes with an
// error, and remembers which bound ran out. Lives as long as the wait for the reply.
class ReplyTimeouts
{
public:
    enum class Expired { none, connect, receive };

    ReplyTimeouts(QNetworkReply *reply, std::chrono::milliseconds connect, std::chrono::milliseconds receive);
    ReplyTimeouts(const ReplyTimeouts &) = delete;
    ReplyTimeouts &operator=(const ReplyTimeouts &) = delete;

    Expired expired() const { return expired_; }

private:
    QTimer timer_;
    Expired phase_ = Expired::connect;
    Expired expired_ = Expired::none;
};

} // namespace orvane
