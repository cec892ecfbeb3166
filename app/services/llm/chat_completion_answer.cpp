/*
 * Parses the body once and answers from the kept JSON tree. decode() insists only on an object at
 * the top; firstChoice() and usage() each check a level before going deeper, so an odd choice does
 * not stop the usage from being read, nor the other way round. Copies of an answer share one tree
 * that is not changed after decoding.
 */
#include "services/llm/chat_completion_answer.h"

#include "services/llm/llm_answer_error.h"

#include <nlohmann/json.hpp>

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// The first of `names` present with a value other than null, as text: a number as written, a text as it
// stands, anything else in its JSON form; "null" when none is there.
QString countText(const Json &usage, std::initializer_list<const char *> names)
{
    // The order of the names is their priority, and a null counts as missing: {"input_tokens":
    // null, "prompt_tokens": 12} gives "12".
    for (const char *name : names) {
        const auto value = usage.find(name);
        if (value == usage.end() || value->is_null())
            continue;
        return value->is_string() ? fromUtf8(value->get<std::string>()) : fromUtf8(value->dump());
    }
    return QStringLiteral("null");
}

} // namespace

// Defined here so that the header does not pull in the JSON library.
struct ChatCompletionAnswer::Body
{
    Json json;
};

ChatCompletionAnswer::ChatCompletionAnswer(std::shared_ptr<const Body> body)
    : body_(std::move(body))
{
}

ChatCompletionAnswer ChatCompletionAnswer::decode(const QByteArray &body)
{
    // With exceptions switched off, malformed text parses to a discarded value. That is not an
    // object either, so broken JSON and a top-level list end in the same error.
    auto decoded = std::make_shared<Body>(Body{Json::parse(body.begin(), body.end(), nullptr, false)});
    if (!decoded->json.is_object())
        throw LlmAnswerError(QStringLiteral("the answer is not a JSON object"));
    return ChatCompletionAnswer(std::move(decoded));
}

ChatCompletionAnswer::Choice ChatCompletionAnswer::firstChoice() const
{
    const Json &json = body_->json;
    const auto choices = json.find("choices");
    if (choices == json.end() || !choices->is_array() || choices->empty())
        return {.shape = ChoiceShape::noChoices};
    const Json &first = choices->front();
    if (!first.is_object())
        return {.shape = ChoiceShape::unexpected};
    const auto message = first.find("message");
    if (message == first.end() || !message->is_object())
        return {.shape = ChoiceShape::unexpected};
    const auto content = message->find("content");
    // The shape still says message; the empty content leaves the choice of a substitute to the
    // caller.
    if (content == message->end() || !content->is_string())
        return {.shape = ChoiceShape::message};
    return {.shape = ChoiceShape::message, .content = fromUtf8(content->get<std::string>())};
}

std::optional<ChatCompletionAnswer::Usage> ChatCompletionAnswer::usage() const
{
    const Json &json = body_->json;
    const auto usage = json.find("usage");
    if (usage == json.end() || usage->is_null())
        return std::nullopt;
    if (!usage->is_object())
        throw LlmAnswerError(QStringLiteral("\"usage\" is not an object"));
    return Usage{countText(*usage, {"input_tokens", "prompt_tokens"}),
                 countText(*usage, {"output_tokens", "completion_tokens"})};
}

} // namespace orvane
