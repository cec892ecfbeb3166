#pragma once

#include <QString>

namespace orvane {

// Where under a gateway's API root its chat completions are asked for.
inline constexpr auto kChatCompletionsPath = "/v1/chat/completions";

// The language-model gateway the user set up in the settings: a hosted chat-completion gateway or an
// OpenAI-compatible server of their own. The key is held here only in memory: it is stored in the
// desktop's secret store, never in the preferences.
struct LlmGatewayConfig
{
    // The API root ("https://openrouter.ai/api", "http://127.0.0.1:8080"); empty: the configured default.
    QString address{};
    // Empty: no Authorization header (a local server without keys).
    QString key{};
    // Empty: the default model.
    QString model{};

    // Whether the user set up a gateway of their own at all.
    bool isSet() const { return !address.isEmpty() || !key.isEmpty(); }

    bool operator==(const LlmGatewayConfig &) const = default;
};

} // namespace orvane
