#pragma once

#include <QString>

#include <optional>

namespace orvane {

struct RecognitionEngineConfig;

// Which recognizer dictation uses: the streaming service, reached through the backend or with a key;
// the offline recognizer on this machine, so that dictation works at once with no account; or a speech
// server of the user's own that takes whole recordings (the OpenAI-compatible transcription call).
enum class SttEngine {
    deepgram,
    local,
    localServer,
};

// The engine in force. A recognition key in the environment overrides everything and selects the
// streaming service. Otherwise the user's choice holds when it can work (the cloud needs a key of the
// user's or the backend, the server an address); an unusable or absent choice falls back to the
// streaming service when a backend origin is configured, else to the offline recognizer.
SttEngine chooseSttEngine(const QString &workerUrl, const QString &environmentKey,
                          const RecognitionEngineConfig &config);

// The name the main window shows for `engine`.
QString sttEngineName(SttEngine engine);

// The stored form of an engine choice ("offline", "cloud", "server"), and back; nothing for a text that
// names no engine.
QString sttEngineKey(SttEngine engine);
std::optional<SttEngine> sttEngineFromKey(const QString &key);

} // namespace orvane
