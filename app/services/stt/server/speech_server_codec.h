#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane {

// The speech server's JSON answers (the OpenAI-compatible transcription call).

// The recognised text of `{"text": "..."}`; nothing when the answer is not of that shape.
std::optional<QString> decodeTranscriptionText(const QByteArray &body);
// The message of a refusal, `{"error": {"message": "..."}}` or `{"error": "..."}`; nothing otherwise.
std::optional<QString> decodeSpeechServerError(const QByteArray &body);

} // namespace orvane
