/*
 * Holds one socket, open or still opening, until a caller asks for the same address, and sends it
 * a keep-alive text on each timer tick. keep() and adopt() leave the timer alone, so callers start
 * and stop it separately.
 */
#include "services/stt/stt_warm_socket.h"

#include "services/stt/deepgram_message_codec.h"

namespace orvane {

SttWarmSocket::SttWarmSocket(std::chrono::milliseconds keepAliveInterval, QObject *parent)
    : QObject(parent)
{
    keepAlive_.setInterval(keepAliveInterval);
    connect(&keepAlive_, &QTimer::timeout, this, &SttWarmSocket::tick);
}

void SttWarmSocket::keep(std::shared_ptr<QWebSocket> socket, QString address)
{
    socket_ = std::move(socket);
    address_ = std::move(address);
}

std::shared_ptr<QWebSocket> SttWarmSocket::adopt(const QString &address)
{
    // A socket that is still connecting is refused here but stays held, so a later call can get
    // it.
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState || address_ != address)
        return nullptr;
    address_.clear();
    return std::exchange(socket_, nullptr);
}

void SttWarmSocket::startKeepAlive()
{
    keepAlive_.start();
}

void SttWarmSocket::stopKeepAlive()
{
    keepAlive_.stop();
}

void SttWarmSocket::discard()
{
    keepAlive_.stop();
    if (socket_)
        socket_->close();
    socket_.reset();
    address_.clear();
}

void SttWarmSocket::tick()
{
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) {
        discard();
        return;
    }
    socket_->sendTextMessage(DeepgramMessageCodec::encodeControl(QStringLiteral("KeepAlive")));
}

} // namespace orvane
