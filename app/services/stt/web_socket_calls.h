#pragma once

#include <QCoroTask>
#include <QNetworkRequest>
#include <QStringList>
#include <QWebSocket>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace orvane {

// A socket that could not be opened; what() is the socket's own account of why.
class WebSocketOpenError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A socket owned through shared pointers: coroutines waiting on it keep it alive, and it is deleted on
// the event loop, never inside one of its own signals.
std::shared_ptr<QWebSocket> makeWebSocket();

// Opens `socket` with `request` (its URL and extra headers) offering `protocols`, and waits until it is
// open. Throws WebSocketOpenError when it fails, is aborted, or is not open within `timeout` (then it is
// aborted). A refused upgrade (HTTP 400 or 401) fails with Qt's text naming the status.
QCoro::Task<> openWebSocket(std::shared_ptr<QWebSocket> socket, QNetworkRequest request,
                            QStringList protocols, std::chrono::milliseconds timeout);

// Closes `socket` politely and waits up to `timeout` for the peer to finish; aborts it after that. Never
// throws.
QCoro::Task<> closeWebSocket(std::shared_ptr<QWebSocket> socket, std::chrono::milliseconds timeout);

} // namespace orvane
