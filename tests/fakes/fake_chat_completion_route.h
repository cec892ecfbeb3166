#pragma once

#include "fakes/fake_http_server.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QQueue>

namespace orvane::fakes {

// Where the chat-completion exchanges live: the gateway's route under its "/api" root, and the backend
// worker's relay, which answers in the same shape.
inline const QString kGatewayCompletionsPath = QStringLiteral("/api/v1/chat/completions");
inline const QString kWorkerPolishPath = QStringLiteral("/polish");

// Answers one chat-completion route of a FakeHttpServer from a queue of scripted answers, in order;
// once the queue is empty every request gets the fallback answer. Requests are recorded by the server
// (path, headers in order, raw body).
class FakeChatCompletionRoute
{
public:
    FakeChatCompletionRoute(FakeHttpServer &server, QString path);

    void enqueue(const ScriptedResponse &response);
    void setFallback(ScriptedResponse response) { fallback_ = std::move(response); }
    QList<RecordedRequest> requests() const { return server_.requestsTo(path_); }

    // {"choices": [{"message": {"role": "assistant", "content": <content>}}], "usage": <usage>}; `content`
    // may be null or any other JSON value, and "usage" is left out when undefined.
    static ScriptedResponse answer(const QJsonValue &content,
                                   const QJsonValue &usage = QJsonValue::Undefined);
    // {"choices": <choices>}: for empty and oddly shaped choice lists.
    static ScriptedResponse withChoices(const QJsonValue &choices);
    // {"error": <message>} with a failing status.
    static ScriptedResponse refusal(int status, const QString &message);

    // Token counts in the gateway's naming ("input_tokens", "output_tokens") and the worker's
    // ("prompt_tokens", "completion_tokens").
    static QJsonObject gatewayUsage(int input, int output);
    static QJsonObject workerUsage(int input, int output);

private:
    FakeHttpServer &server_;
    QString path_;
    QQueue<ScriptedResponse> queue_;
    ScriptedResponse fallback_;
};

} // namespace orvane::fakes
