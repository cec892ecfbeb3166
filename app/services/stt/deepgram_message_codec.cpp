/*
 * Translates between the recognition service's JSON texts and DeepgramMessage. Decoding picks the
 * kind from "type" and fills in what that kind uses. A text that is no JSON object or has an
 * unusable type throws, while a malformed result merely yields none. Encoding builds control
 * messages with a single member.
 */
#include "services/stt/deepgram_message_codec.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

// A missing member and one of another JSON type both count as absent, so callers can chain
// fallbacks with value_or.
std::optional<QString> textMember(const Json &object, const char *key)
{
    const auto member = object.find(key);
    if (member == object.end() || !member->is_string())
        return std::nullopt;
    return QString::fromStdString(member->get<std::string>());
}

// channel.alternatives[0].transcript and the top-level is_final; any other shape gives nothing.
std::optional<SttResult> parseResult(const Json &message)
{
    const auto channel = message.find("channel");
    if (channel == message.end() || !channel->is_object())
        return std::nullopt;
    const auto alternatives = channel->find("alternatives");
    if (alternatives == channel->end() || !alternatives->is_array() || alternatives->empty())
        return std::nullopt;
    const Json &first = alternatives->front();
    if (!first.is_object())
        return std::nullopt;
    // Absent and null pass this check but leave the transcript empty, so they give no result
    // further down; a number is turned away here.
    const auto transcript = first.find("transcript");
    if (transcript != first.end() && !transcript->is_string() && !transcript->is_null())
        return std::nullopt;
    const auto isFinal = message.find("is_final");
    if (isFinal != message.end() && !isFinal->is_boolean() && !isFinal->is_null())
        return std::nullopt;

    SttResult result;
    if (transcript != first.end() && transcript->is_string())
        result.transcript = QString::fromStdString(transcript->get<std::string>());
    result.isFinal = isFinal != message.end() && isFinal->is_boolean() && isFinal->get<bool>();
    // Empty text is dropped even when final: a transcript of "" with is_final true gives nothing.
    if (result.transcript.isEmpty())
        return std::nullopt;
    return result;
}

} // namespace

DeepgramMessage DeepgramMessageCodec::decode(const QString &text)
{
    // Malformed JSON throws from parse itself, with an exception derived from std::exception.
    const Json message = Json::parse(text.toStdString());
    if (!message.is_object())
        throw std::invalid_argument("the message is not a JSON object");

    DeepgramMessage decoded;
    const auto type = message.find("type");
    if (type != message.end() && !type->is_null()) {
        if (!type->is_string())
            throw std::invalid_argument("the message's \"type\" is not a text");
        decoded.type = QString::fromStdString(type->get<std::string>());
    }

    // An absent type equals none of the names below, so such a message keeps Kind::other, as does
    // a type not listed here.
    if (decoded.type == QLatin1String("Error")) {
        decoded.kind = DeepgramMessage::Kind::error;
        decoded.description
            = textMember(message, "description")
                  .value_or(
                      textMember(message, "message").value_or(QStringLiteral("Unknown Deepgram error")));
    } else if (decoded.type == QLatin1String("Metadata")) {
        decoded.kind = DeepgramMessage::Kind::metadata;
        decoded.requestId = textMember(message, "request_id").value_or(QStringLiteral("unknown"));
    } else if (decoded.type == QLatin1String("Results")) {
        decoded.kind = DeepgramMessage::Kind::results;
        decoded.result = parseResult(message);
    }
    return decoded;
}

QString DeepgramMessageCodec::encodeControl(const QString &type)
{
    Json message;
    message["type"] = type.toStdString();
    return QString::fromStdString(message.dump());
}

} // namespace orvane
