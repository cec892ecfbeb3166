#include "services/stt/stt_engine.h"

namespace orvane {

SttEngine chooseSttEngine(const QString &workerUrl, const QString &deepgramApiKey)
{
    return workerUrl.isEmpty() && deepgramApiKey.isEmpty() ? SttEngine::local : SttEngine::deepgram;
}

QString sttEngineName(SttEngine engine)
{
    switch (engine) {
    case SttEngine::deepgram: return QStringLiteral("Deepgram (cloud)");
    case SttEngine::local: return QStringLiteral("Offline (PocketSphinx, English)");
    }
    return {};
}

} // namespace orvane
