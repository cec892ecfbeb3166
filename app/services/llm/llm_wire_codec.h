#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane {

// The JSON bodies sent to the language model, members in the order the peers document.

// To the backend worker's "/polish": {"rawText", "systemPrompt", "model", "maxTokens"}.
QByteArray encodeWorkerPolishRequest(const QString &rawText, const QString &systemPrompt,
                                     const QString &model, int maxTokens);

// To a chat-completion gateway: {"model", "max_tokens", "messages": [system, user]}.
QByteArray encodeChatCompletionRequest(const QString &model, int maxTokens, const QString &systemPrompt,
                                       const QString &userContent);

// The "error" text a refused request may carry in a JSON object body; nothing otherwise.
std::optional<QString> decodeErrorMessage(const QByteArray &body);

} // namespace orvane
