#include "services/llm/llm_gateway_check.h"

#include "services/llm/chat_completion_answer.h"
#include "services/llm/llm_http_client.h"
#include "services/llm/llm_http_error.h"
#include "services/llm/llm_wire_codec.h"

namespace orvane {

namespace {

// Enough for the one word asked for; the check costs next to nothing on a paid gateway.
constexpr int kMaxTokens = 5;

} // namespace

QCoro::Task<ConnectionCheck> LlmGatewayCheck::run(LlmGatewayConfig config)
{
    LlmHttpClient::Headers headers{{"content-type", "application/json"}};
    if (!config.key.isEmpty())
        headers.prepend({"Authorization", "Bearer " + config.key.toUtf8()});
    LlmHttpClient client(config.address, headers, LlmHttpClient::Timeouts{});
    const QByteArray body = encodeChatCompletionRequest(config.model, kMaxTokens,
                                                        QStringLiteral("Answer with the single word OK."),
                                                        QStringLiteral("Are you there?"));
    try {
        const QByteArray answer = co_await client.post(QLatin1String(kChatCompletionsPath), body);
        // A page that is no chat completion (a web server at that address) is no working gateway.
        if (ChatCompletionAnswer::decode(answer).firstChoice().shape
            != ChatCompletionAnswer::ChoiceShape::message)
            co_return ConnectionCheck{ConnectionCheck::Outcome::failed, 200};
    } catch (const LlmHttpError &error) {
        co_return error.check();
    } catch (const std::exception &) {
        co_return ConnectionCheck{ConnectionCheck::Outcome::failed, 200};
    }
    co_return ConnectionCheck::ok();
}

} // namespace orvane
