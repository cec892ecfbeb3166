/*
 * Decodes the release feed's body in two stages: a body of the wrong shape throws, while an object
 * without both texts gives an empty result.
 */
#include "services/update/release_feed_codec.h"

#include "core/storage/json_text.h"
#include "core/storage/undecodable_data_error.h"

namespace orvane {

namespace {

std::optional<QString> optionalText(const nlohmann::ordered_json &object, const char *key)
{
    const auto member = object.find(key);
    // A wrong type counts as missing, so a "version" of 2 without quotes gives nothing.
    if (member == object.end() || !member->is_string())
        return std::nullopt;
    return fromJsonString(*member);
}

} // namespace

std::optional<ReleaseInfo> decodeReleaseFeed(const QByteArray &body)
{
    // The final false turns parse exceptions off; bad input, an empty body included, comes back as
    // a discarded value.
    const auto object
        = nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (object.is_discarded())
        throw UndecodableDataError("the release feed's answer is not JSON");
    if (!object.is_object())
        throw UndecodableDataError("the release feed's answer is not a JSON object");
    const std::optional<QString> version = optionalText(object, "version");
    const std::optional<QString> downloadUrl = optionalText(object, "download_url");
    if (!version || !downloadUrl)
        return std::nullopt;
    return ReleaseInfo{*version, *downloadUrl};
}

} // namespace orvane
