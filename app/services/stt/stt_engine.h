#pragma once

#include <QString>

namespace orvane {

// Which recognizer dictation uses: the streaming service, reached through the backend or with a key,
// or the offline recognizer on this machine, so that dictation works at once with no account.
enum class SttEngine {
    deepgram,
    local,
};

// The streaming service when a backend origin or a recognition key is configured; otherwise the
// offline recognizer.
SttEngine chooseSttEngine(const QString &workerUrl, const QString &deepgramApiKey);

// The name the main window shows for `engine`.
QString sttEngineName(SttEngine engine);

} // namespace orvane
