// Feeds arbitrary bodies to the readers of the other services' answers: the chat-completion answer
// (its first choice and its token counts) and a refusal's error text, the release feed, and the
// backend's login and refresh answer. Each may refuse only as its caller expects (the language model's
// with LlmAnswerError, the feed's with UndecodableDataError, the account's with std::exception), never
// crash, hang or trip a sanitizer.
#include "core/storage/undecodable_data_error.h"
#include "features/auth/data/auth_response.h"
#include "fuzz_input.h"
#include "services/llm/chat_completion_answer.h"
#include "services/llm/llm_answer_error.h"
#include "services/llm/llm_wire_codec.h"
#include "services/update/release_feed_codec.h"

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

using namespace orvane;

void readChatCompletion(const QByteArray &body)
{
    try {
        const auto answer = ChatCompletionAnswer::decode(body);
        answer.firstChoice();
        answer.usage();
    } catch (const LlmAnswerError &) {
    }
    decodeErrorMessage(body);
}

void readReleaseFeed(const QByteArray &body)
{
    try {
        decodeReleaseFeed(body);
    } catch (const UndecodableDataError &) {
    }
}

void readAccountAnswer(const QByteArray &body)
{
    try {
        AuthResponse::fromJson(body);
    } catch (const std::exception &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = orvane::fuzz::bytesOf(data, size);
    readChatCompletion(body);
    readReleaseFeed(body);
    readAccountAnswer(body);
    return 0;
}
