/*
 * Builds and parses the 14-byte header before a message: 6 bytes of magic, the length at offset 6
 * and the type at offset 10. header does not check that the payload has arrived; the caller
 * compares payloadLength with what it holds.
 */
#include "platform/wayland/i3_ipc_frame.h"

#include <cstring>

namespace orvane {

namespace {

constexpr char kMagic[] = "i3-ipc";
// Leaves out the literal's NUL, which isn't sent.
constexpr int kMagicSize = sizeof(kMagic) - 1;

void appendNative(QByteArray &bytes, quint32 value)
{
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof value);
}

quint32 nativeAt(const QByteArray &bytes, int offset)
{
    quint32 value = 0;
    // Copied because offsets 6 and 10 needn't be aligned for a quint32.
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

} // namespace

QByteArray I3IpcFrame::encode(quint32 type, const QByteArray &payload)
{
    QByteArray frame(kMagic, kMagicSize);
    appendNative(frame, static_cast<quint32>(payload.size()));
    appendNative(frame, type);
    return frame + payload;
}

std::optional<I3IpcFrame::Header> I3IpcFrame::header(const QByteArray &bytes)
{
    if (bytes.size() < kHeaderSize || !bytes.startsWith(QByteArrayView(kMagic, kMagicSize)))
        return std::nullopt;
    return Header{.payloadLength = nativeAt(bytes, kMagicSize), .type = nativeAt(bytes, kMagicSize + 4)};
}

} // namespace orvane
