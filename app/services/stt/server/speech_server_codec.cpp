#include "services/stt/server/speech_server_codec.h"

#include <nlohmann/json.hpp>

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

std::optional<QString> stringMember(const Json &json, const char *name)
{
    if (!json.is_object())
        return std::nullopt;
    const auto found = json.find(name);
    if (found == json.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

Json parse(const QByteArray &body)
{
    return Json::parse(body.begin(), body.end(), nullptr, false);
}

} // namespace

std::optional<QString> decodeTranscriptionText(const QByteArray &body)
{
    return stringMember(parse(body), "text");
}

std::optional<QString> decodeSpeechServerError(const QByteArray &body)
{
    const Json json = parse(body);
    if (const std::optional<QString> flat = stringMember(json, "error"))
        return flat;
    if (!json.is_object() || !json.contains("error"))
        return std::nullopt;
    return stringMember(json.at("error"), "message");
}

} // namespace orvane
