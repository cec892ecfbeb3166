// Feeds arbitrary bytes to every decoder of the channel codec, as a message, a method call and a reply
// envelope. Each must either decode or refuse with ChannelCodecError: never crash, hang or trip a
// sanitizer. Whatever decodes must survive a round trip through the encoder.
#include "core/channels/platform_exception.h"
#include "core/channels/standard_method_codec.h"
#include "fuzz_input.h"

#include <cstddef>
#include <cstdint>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    // Every kind of decoded value has exactly one encoding (integer width follows the value, doubles are
    // written bit for bit, strings are valid UTF-8, map keys come in order), so comparing encodings
    // compares values, -0.0 and NaN payloads included, where QVariant's own comparison would call two
    // NaNs different.
    fuzz::checkRoundTrip<ChannelCodecError>("message", input, &StandardMessageCodec::decodeMessage,
                                            &StandardMessageCodec::encodeMessage);
    fuzz::checkRoundTrip<ChannelCodecError>("method call", input, &StandardMethodCodec::decodeMethodCall,
                                            &StandardMethodCodec::encodeMethodCall);
    fuzz::checkRoundTrip<ChannelCodecError>("envelope", input, &decodeEnvelope, &encodeEnvelope);
    return 0;
}
