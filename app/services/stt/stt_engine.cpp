#include "services/stt/stt_engine.h"

#include "services/stt/recognition_engine_config.h"

namespace orvane {

namespace {

SttEngine byBuildConfiguration(const QString &workerUrl)
{
    return workerUrl.isEmpty() ? SttEngine::local : SttEngine::deepgram;
}

} // namespace

SttEngine chooseSttEngine(const QString &workerUrl, const QString &environmentKey,
                          const RecognitionEngineConfig &config)
{
    if (!environmentKey.isEmpty())
        return SttEngine::deepgram;
    if (!config.choice)
        return byBuildConfiguration(workerUrl);
    switch (*config.choice) {
    case SttEngine::local: return SttEngine::local;
    case SttEngine::deepgram:
        return config.cloudKey.isEmpty() ? byBuildConfiguration(workerUrl) : SttEngine::deepgram;
    case SttEngine::localServer:
        return config.serverUrl.isEmpty() ? byBuildConfiguration(workerUrl) : SttEngine::localServer;
    }
    return byBuildConfiguration(workerUrl);
}

QString sttEngineName(SttEngine engine)
{
    switch (engine) {
    case SttEngine::deepgram: return QStringLiteral("Deepgram (cloud)");
    case SttEngine::local: return QStringLiteral("Offline (PocketSphinx, English)");
    case SttEngine::localServer: return QStringLiteral("Speech server (OpenAI-compatible)");
    }
    return {};
}

QString sttEngineKey(SttEngine engine)
{
    switch (engine) {
    case SttEngine::deepgram: return QStringLiteral("cloud");
    case SttEngine::local: return QStringLiteral("offline");
    case SttEngine::localServer: return QStringLiteral("server");
    }
    return {};
}

std::optional<SttEngine> sttEngineFromKey(const QString &key)
{
    for (const SttEngine engine : {SttEngine::local, SttEngine::deepgram, SttEngine::localServer}) {
        if (sttEngineKey(engine) == key)
            return engine;
    }
    return std::nullopt;
}

} // namespace orvane
