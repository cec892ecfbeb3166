#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace orvane {

// i3's IPC framing, which sway speaks on $SWAYSOCK: the magic "i3-ipc", the payload's length and the
// message type (each 32 bits, in the machine's own byte order), then the payload.
class I3IpcFrame
{
public:
    static constexpr int kHeaderSize = 14;
    // GET_CONFIG: asks for the configuration text the compositor loaded; answered {"config": "..."}.
    static constexpr quint32 kGetConfig = 9;

    struct Header
    {
        quint32 payloadLength = 0;
        quint32 type = 0;
    };

    static QByteArray encode(quint32 type, const QByteArray &payload = {});
    // The header at the start of `bytes`; nothing when `bytes` is shorter than a header or does not
    // start with the magic.
    static std::optional<Header> header(const QByteArray &bytes);
};

} // namespace orvane
