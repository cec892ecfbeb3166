#include "core/utils/reply_timeouts.h"

#include <QNetworkReply>

namespace orvane {

ReplyTimeouts::ReplyTimeouts(QNetworkReply *reply, std::chrono::milliseconds connect,
                             std::chrono::milliseconds receive)
{
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, reply, [this, reply] {
        expired_ = phase_;
        // Aborting finishes the reply at once, and the waiting coroutine resumes and may end this object,
        // timer and all; so the abort runs from the event loop, not inside the timer's own signal.
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    const auto hearing = [this, receive] {
        phase_ = Expired::receive;
        timer_.start(receive);
    };
    QObject::connect(reply, &QNetworkReply::requestSent, &timer_, hearing);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &timer_, hearing);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &timer_, hearing);
    QObject::connect(reply, &QNetworkReply::finished, &timer_, &QTimer::stop);
    timer_.start(connect);
}

} // namespace orvane
