/*
 * Scripts one chat-completion path of a shared server by building JSON bodies and choosing, at
 * request time, between a queued answer and the fallback.
 */
#include "fakes/fake_chat_completion_route.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::fakes {

namespace {

ScriptedResponse jsonResponse(const QJsonObject &object, int status = 200)
{
    return ScriptedResponse::json(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
}

} // namespace

FakeChatCompletionRoute::FakeChatCompletionRoute(FakeHttpServer &server, QString path)
    : server_(server)
    , path_(std::move(path))
    , fallback_(answer(QStringLiteral("ok")))
{
    // The server keeps a handler that points at this object, so the object must stay at its
    // address and outlive any request on the path. The queue is read when a request arrives, so
    // answers can still be added after construction.
    server_.setHandler(
        path_, [this](const RecordedRequest &) { return queue_.isEmpty() ? fallback_ : queue_.dequeue(); });
}

void FakeChatCompletionRoute::enqueue(const ScriptedResponse &response)
{
    queue_.enqueue(response);
}

ScriptedResponse FakeChatCompletionRoute::answer(const QJsonValue &content, const QJsonValue &usage)
{
    const QJsonObject message{{"role", "assistant"}, {"content", content}};
    QJsonObject body{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}}}}};
    // Undefined is what drops the key; a null usage is still written as "usage": null, which lets
    // a test send either shape.
    if (!usage.isUndefined())
        body.insert(QStringLiteral("usage"), usage);
    return jsonResponse(body);
}

ScriptedResponse FakeChatCompletionRoute::withChoices(const QJsonValue &choices)
{
    return jsonResponse(QJsonObject{{"choices", choices}});
}

ScriptedResponse FakeChatCompletionRoute::refusal(int status, const QString &message)
{
    return jsonResponse(QJsonObject{{"error", message}}, status);
}

QJsonObject FakeChatCompletionRoute::gatewayUsage(int input, int output)
{
    return {{"input_tokens", input}, {"output_tokens", output}};
}

QJsonObject FakeChatCompletionRoute::workerUsage(int input, int output)
{
    return {{"prompt_tokens", input}, {"completion_tokens", output}};
}

} // namespace orvane::fakes
