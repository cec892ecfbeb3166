/*
 * Registers the completions route on an owned server, then starts listening.
 */
#include "fakes/fake_chat_gateway.h"

namespace orvane::fakes {

FakeChatGateway::FakeChatGateway()
    : completions_(server_, kGatewayCompletionsPath)
{
    server_.start();
}

} // namespace orvane::fakes
