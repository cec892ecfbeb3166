#pragma once

// What every fuzz target here shares: the input as Qt sees it, and the round-trip check that a decoded
// value survives being written again unchanged.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>

namespace orvane::fuzz {

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Stored texts and received messages reach the decoders as QStrings read as UTF-8.
inline QString textOf(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

[[noreturn]] inline void fail(const char *what, const QByteArray &once, const QByteArray &twice)
{
    std::fprintf(stderr, "%s changed in a round trip:\n  %s\n  %s\n", what, once.constData(),
                 twice.constData());
    std::abort();
}

// Decodes `input` and, when that works, checks that encode(decode(encode(decoded))) equals
// encode(decoded): what was read once is written the same way every later time, so nothing is lost or
// altered by a load and save. Only `Refusal` may end a decode; any other exception escapes to libFuzzer
// as a crash, since the callers catch only that one.
template<typename Refusal, typename Input, typename Decode, typename Encode>
void checkRoundTrip(const char *what, const Input &input, Decode decode, Encode encode)
{
    std::optional<decltype(decode(input))> decoded;
    try {
        decoded.emplace(decode(input));
    } catch (const Refusal &) {
        return; // malformed input, refused as it should be
    }
    // From here on nothing may throw: a decoded value always has an encoding, and an encoding decodes.
    const auto once = encode(*decoded);
    const auto twice = encode(decode(once));
    if (once != twice) {
        if constexpr (std::is_same_v<decltype(once), const QString>)
            fail(what, once.toUtf8(), twice.toUtf8());
        else
            fail(what, once.toHex(), twice.toHex());
    }
}

} // namespace orvane::fuzz
