#pragma once

#include "services/stt/deepgram_message.h"

#include <QByteArray>
#include <QString>

namespace orvane {

// The recognition service's JSON messages in both directions.
class DeepgramMessageCodec
{
public:
    // Throws std::exception when `text` is not a JSON object or its "type" is not a text. A "Results"
    // message whose shape is not the expected one decodes to no result, without an error.
    static DeepgramMessage decode(const QString &text);

    // A control message such as {"type":"KeepAlive"} or {"type":"CloseStream"}, without spaces.
    static QString encodeControl(const QString &type);
};

} // namespace orvane
