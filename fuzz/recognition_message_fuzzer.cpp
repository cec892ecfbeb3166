// Feeds arbitrary text to what the app reads from the recognition side: the streaming service's
// messages, and the worker's answer to a temporary-token request. Each reader may refuse with an
// exception (its caller catches std::exception and ends the stream or falls back to the relay) but must
// never crash, hang or trip a sanitizer.
#include "fuzz_input.h"
#include "services/stt/deepgram_message_codec.h"
#include "services/stt/stt_token_client.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    try {
        DeepgramMessageCodec::decode(fuzz::textOf(data, size));
    } catch (const std::exception &) {
    }
    try {
        SttTokenClient::decode(fuzz::bytesOf(data, size));
    } catch (const std::exception &) {
    }
    return 0;
}
