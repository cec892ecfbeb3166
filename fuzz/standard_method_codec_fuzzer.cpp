// Feeds arbitrary bytes to every decoder of the channel codec, as a message, a method call and a reply
// envelope. Each must either decode or refuse with ChannelCodecError: never crash, hang or trip a
// sanitizer. Whatever decodes must survive a round trip through the encoder.
#include "core/channels/platform_exception.h"
#include "core/channels/standard_method_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <variant>

namespace {

using namespace orvane;

// What decoding an envelope yields: its success value, or the error it carries.
using DecodedEnvelope = std::variant<QVariant, PlatformException>;

DecodedEnvelope decodeEnvelope(const QByteArray &bytes)
{
    try {
        return StandardMethodCodec::decodeEnvelope(bytes);
    } catch (const PlatformException &error) {
        return error;
    }
}

QByteArray encodeEnvelope(const DecodedEnvelope &envelope)
{
    if (const auto *error = std::get_if<PlatformException>(&envelope))
        return StandardMethodCodec::encodeErrorEnvelope(error->code(), error->message(), error->details());
    return StandardMethodCodec::encodeSuccessEnvelope(std::get<QVariant>(envelope));
}

// Decodes `input` and, when that works, checks that decode(encode(decoded)) gives `decoded` back.
// The comparison is between encodings: every kind of decoded value has exactly one encoding (integer
// width follows the value, doubles are written bit for bit, strings are valid UTF-8, map keys come in
// order), so equal bytes mean equal values, -0.0 and NaN payloads included, where QVariant's own
// comparison would call two NaNs different.
template<typename Decode, typename Encode>
void checkRoundTrip(const char *what, const QByteArray &input, Decode decode, Encode encode)
{
    std::optional<decltype(decode(input))> decoded;
    try {
        decoded.emplace(decode(input));
    } catch (const ChannelCodecError &) {
        return; // malformed input, refused as it should be
    }
    // From here on nothing may throw: a decoded value always has an encoding, and an encoding decodes.
    const QByteArray once = encode(*decoded);
    const QByteArray twice = encode(decode(once));
    if (once != twice) {
        std::fprintf(stderr, "%s changed in a round trip:\n  %s\n  %s\n", what, once.toHex().constData(),
                     twice.toHex().constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkRoundTrip("message", input, &StandardMessageCodec::decodeMessage,
                   &StandardMessageCodec::encodeMessage);
    checkRoundTrip("method call", input, &StandardMethodCodec::decodeMethodCall,
                   &StandardMethodCodec::encodeMethodCall);
    checkRoundTrip("envelope", input, &decodeEnvelope, &encodeEnvelope);
    return 0;
}
