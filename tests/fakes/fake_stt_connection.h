#pragma once

#include "fakes/fake_web_socket_front.h"

#include <QPointer>
#include <QWebSocket>

namespace orvane::fakes {

// What the fake recognition service saw on one accepted connection.
struct FakeSttConnection
{
    UpgradeRequest request;
    QPointer<QWebSocket> socket; // null once the connection has closed
    QByteArray audio; // every binary frame, concatenated in arrival order (unless the server keeps none)
    qsizetype audioBytes = 0;
    int audioFrames = 0;
    QStringList texts; // every text frame, in order
    int keepAlives = 0;
    bool closeStreamReceived = false;
    bool disconnected = false;
};

} // namespace orvane::fakes
