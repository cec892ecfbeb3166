/*
 * Builds the program's settings from environment variables, using built-in addresses where a
 * variable is not set. Addresses go through originFrom, which strips trailing slashes; the keys
 * are only trimmed; the idle period goes through secondsFrom, which turns unusable text into an
 * absent value instead of an error.
 */
#include "core/config/app_config.h"

#include "core/config/build_config.h"

namespace orvane {

namespace {

constexpr auto kDefaultSttUrl = "wss://api.deepgram.com";
constexpr auto kDefaultLlmGatewayUrl = "https://openrouter.ai/api";

// Origins are joined with paths such as "/stt-token", so a trailing slash would double up.
QString originFrom(const QProcessEnvironment &environment, const char *variable, const char *fallback)
{
    // The fallback applies only when the variable is not set at all. One set to an empty text
    // gives an empty origin, which is how the backend can be turned off at run time.
    QString value = environment.value(QLatin1String(variable), QString::fromUtf8(fallback)).trimmed();
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
}

// A positive whole number of seconds, else absent.
std::optional<std::chrono::seconds> secondsFrom(const QProcessEnvironment &environment, const char *variable)
{
    bool valid = false;
    // An unset variable reads as an empty text, which toInt rejects, as it does "1.5", "10s" or a
    // number too large for int. "0" and "-5" parse but fail the check below.
    const int seconds = environment.value(QLatin1String(variable)).trimmed().toInt(&valid);
    return valid && seconds > 0 ? std::optional(std::chrono::seconds(seconds)) : std::nullopt;
}

} // namespace

AppConfig AppConfig::fromEnvironment(const QProcessEnvironment &environment)
{
    return {
        .version = QString::fromUtf8(build::kVersion),
        .backendUrl = originFrom(environment, "ORVANE_BACKEND_URL", build::kBackendUrl),
        .releaseFeedUrl = originFrom(environment, "ORVANE_RELEASE_FEED_URL", build::kReleaseFeedUrl),
        .sttUrl = originFrom(environment, "ORVANE_STT_URL", kDefaultSttUrl),
        .llmGatewayUrl = originFrom(environment, "ORVANE_LLM_GATEWAY_URL", kDefaultLlmGatewayUrl),
        .deepgramApiKey = environment.value(QStringLiteral("ORVANE_DEEPGRAM_API_KEY")).trimmed(),
        .llmApiKey = environment.value(QStringLiteral("ORVANE_LLM_API_KEY")).trimmed(),
        .offlineModelIdleRelease = secondsFrom(environment, "ORVANE_OFFLINE_MODEL_IDLE_SECONDS"),
    };
}

} // namespace orvane
