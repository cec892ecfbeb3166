/*
 * Answers a cleanup request by pulling `rawText` out of its JSON body, tidying it with fixed text
 * rules and wrapping the result as a chat completion.
 */
#include "fakes/services/fake_cleanup_route.h"

#include "fakes/fake_chat_completion_route.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace orvane::fakes {

FakeCleanupRoute::FakeCleanupRoute(FakeHttpServer &worker)
{
    worker.setHandler(kWorkerPolishPath, &FakeCleanupRoute::answer);
}

QString FakeCleanupRoute::tidy(const QString &text)
{
    static const QRegularExpression fillers(QStringLiteral("\\b(um+|uh+|er+|you know),?\\s*"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString tidied = QString(text).remove(fillers).simplified();
    // Text made only of fillers, such as "um, uh", ends up empty here, and the first and last
    // character used below need at least one.
    if (tidied.isEmpty())
        return tidied;
    tidied[0] = tidied.at(0).toUpper();
    // Existing end punctuation stays: "um is it done?" becomes "Is it done?", while "um it works"
    // becomes "It works."
    if (!tidied.back().isPunct())
        tidied += QLatin1Char('.');
    return tidied;
}

ScriptedResponse FakeCleanupRoute::answer(const RecordedRequest &request)
{
    const QString rawText
        = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("rawText")).toString();
    return FakeChatCompletionRoute::answer(tidy(rawText), FakeChatCompletionRoute::workerUsage(0, 0));
}

} // namespace orvane::fakes
