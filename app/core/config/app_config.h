#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <optional>

namespace orvane {

// Addresses of the outside services: the build constants, each overridable at run time by an
// environment variable (ORVANE_BACKEND_URL, ORVANE_RELEASE_FEED_URL, ORVANE_STT_URL,
// ORVANE_LLM_GATEWAY_URL). An empty backend address turns the backend off.
// The two direct service keys come only from the environment (ORVANE_DEEPGRAM_API_KEY,
// ORVANE_LLM_API_KEY), so no key is ever compiled into the program; empty means not configured.
struct AppConfig
{
    QString version;
    QString backendUrl;
    QString releaseFeedUrl;
    QString sttUrl;
    QString llmGatewayUrl;
    QString deepgramApiKey;
    QString llmApiKey;
    // How long the offline model stays loaded without a dictation, from ORVANE_OFFLINE_MODEL_IDLE_SECONDS
    // (whole seconds, for measuring the app with its model released); absent: the recognizer's own period.
    std::optional<std::chrono::seconds> offlineModelIdleRelease{};

    static AppConfig fromEnvironment(const QProcessEnvironment &environment
                                     = QProcessEnvironment::systemEnvironment());
};

} // namespace orvane
