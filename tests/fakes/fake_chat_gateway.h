#pragma once

#include "fakes/fake_chat_completion_route.h"

namespace orvane::fakes {

// An OpenRouter-compatible chat-completion gateway on a server of its own: "/api/v1/chat/completions"
// under the API root "http://127.0.0.1:<port>/api". Listening once constructed.
class FakeChatGateway
{
public:
    FakeChatGateway();

    QString apiRoot() const { return server_.origin() + QStringLiteral("/api"); }
    FakeHttpServer &server() { return server_; }
    FakeChatCompletionRoute &completions() { return completions_; }

private:
    FakeHttpServer server_;
    FakeChatCompletionRoute completions_;
};

} // namespace orvane::fakes
