#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace orvane {

// A chat-completion answer (the gateway's, or the worker's in the same shape), read a piece at a time
// so the caller can react to each odd shape on its own.
class ChatCompletionAnswer
{
public:
    enum class ChoiceShape {
        message, // the first choice has a message object
        noChoices, // "choices" is missing, not a list, or empty
        unexpected, // the first choice is not an object, or its "message" is not one
    };
    struct Choice
    {
        ChoiceShape shape = ChoiceShape::noChoices;
        // The message's "content" when it is a text; nothing when it is missing, null or anything else.
        std::optional<QString> content{};
    };
    // Token counts as the answer gives them: "input_tokens", else "prompt_tokens"; "output_tokens", else
    // "completion_tokens". A count that is missing reads "null".
    struct Usage
    {
        QString input{};
        QString output{};
    };

    // Throws LlmAnswerError when the body is not a JSON object.
    static ChatCompletionAnswer decode(const QByteArray &body);

    Choice firstChoice() const;
    // Nothing when the answer has no "usage" (or a null one); throws LlmAnswerError when it is not an object.
    std::optional<Usage> usage() const;

private:
    struct Body;
    explicit ChatCompletionAnswer(std::shared_ptr<const Body> body);

    std::shared_ptr<const Body> body_;
};

} // namespace orvane
