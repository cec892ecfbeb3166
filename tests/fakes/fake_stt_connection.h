#pragma once

#include "fakes/fake_web_socket_front.h"

#include <QPointer>
#include <QWebSocket>

namespace orvane::fakes {

// What the fake recognition service saw on one accepted connection.
struct FakeSttConnection
{
    UpgradeRequest request;
    QPointer<QWebSocket> socket;
    QByteArray audio; // every binary frame, concatenated in arrival order
    int audioFrames = 0;
    QStringList texts; // every text frame, in order
    int keepAlives = 0;
    bool closeStreamReceived = false;
    bool disconnected = false;
};

} // namespace orvane::fakes
