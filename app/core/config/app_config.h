#pragma once

#include <QProcessEnvironment>
#include <QString>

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

    static AppConfig fromEnvironment(const QProcessEnvironment &environment
                                     = QProcessEnvironment::systemEnvironment());
};

} // namespace orvane
