/*
 * Writes the JSON request bodies for the worker and the gateway, and reads the error text out of a
 * refusal. Both encoders fill ordered objects, which keep their members in the order of
 * assignment, and leave the conversion to bytes to encode(). The decoder answers unexpected input
 * with nothing instead of throwing.
 */
#include "services/llm/llm_wire_codec.h"

#include <nlohmann/json.hpp>

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Compact, non-ASCII characters as UTF-8; a lone surrogate in the text becomes U+FFFD instead of failing
// the whole request.
QByteArray encode(const Json &json)
{
    return QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

QByteArray encodeWorkerPolishRequest(const QString &rawText, const QString &systemPrompt,
                                     const QString &model, int maxTokens)
{
    Json json = Json::object();
    json["rawText"] = utf8(rawText);
    json["systemPrompt"] = utf8(systemPrompt);
    json["model"] = utf8(model);
    json["maxTokens"] = maxTokens;
    return encode(json);
}

QByteArray encodeChatCompletionRequest(const QString &model, int maxTokens, const QString &systemPrompt,
                                       const QString &userContent)
{
    Json system = Json::object();
    system["role"] = "system";
    system["content"] = utf8(systemPrompt);
    Json user = Json::object();
    user["role"] = "user";
    user["content"] = utf8(userContent);

    Json json = Json::object();
    json["model"] = utf8(model);
    json["max_tokens"] = maxTokens;
    json["messages"] = Json::array({std::move(system), std::move(user)});
    return encode(json);
}

std::optional<QString> decodeErrorMessage(const QByteArray &body)
{
    // With exceptions switched off, a body that is not JSON, such as an HTML page or an empty one,
    // parses to a discarded value, which the object test below turns away.
    const Json json = Json::parse(body.begin(), body.end(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto error = json.find("error");
    // Only a string counts: an "error" member of another type gives nothing.
    if (error == json.end() || !error->is_string())
        return std::nullopt;
    return QString::fromStdString(error->get<std::string>());
}

} // namespace orvane
