#include "services/llm/claude_haiku_llm_service.h"
#include "services/llm/no_op_llm_service.h"
#include "services/llm/prompt_builder.h"

#include "fakes/fake_chat_gateway.h"
#include "llm_test_support.h"
#include "support/await_task.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>

namespace orvane {
namespace {

using fakes::FakeChatCompletionRoute;
using fakes::ScriptedResponse;
using namespace std::chrono_literals;

const QString kKey = QStringLiteral("sk-or-secret-key");
const QString kToken = QStringLiteral("access-token-123");
const QString kReferer = QStringLiteral("https://orvane.example");
const QString kTranscript = QStringLiteral("  um so hello there  ");
const QString kCommand = QStringLiteral("make it formal");
const QString kTarget = QStringLiteral("  hey, see you at noon  ");
const QByteArray kModel = "\"anthropic/claude-haiku-4.5\"";

enum class Path { worker, gateway };
enum class Operation { polish, command };

class ClaudeHaikuLlmServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        worker.start();
        workerUrl = worker.origin();
    }

    // No log line of any test may carry the key or the token.
    void TearDown() override
    {
        for (const QString &entry : std::as_const(logger->entries)) {
            EXPECT_FALSE(entry.contains(kKey)) << entry.toStdString();
            EXPECT_FALSE(entry.contains(kToken)) << entry.toStdString();
        }
    }

    std::unique_ptr<ClaudeHaikuLlmService> service(Path path, LlmHttpClient::Timeouts timeouts = {})
    {
        ClaudeHaikuLlmService::Options options{.timeouts = timeouts};
        if (path == Path::worker) {
            options.workerUrl = workerUrl;
        } else {
            options.apiKey = kKey;
            options.gatewayUrl = gateway.apiRoot();
            options.referer = kReferer;
        }
        return std::make_unique<ClaudeHaikuLlmService>(options, logger, tokenGetter());
    }

    ClaudeHaikuLlmService::TokenProvider tokenGetter()
    {
        return [this]() -> QCoro::Task<std::optional<QString>> {
            ++tokenRequests;
            if (tokenFails)
                throw std::runtime_error("keyring locked");
            co_return token;
        };
    }

    FakeChatCompletionRoute &route(Path path)
    {
        return path == Path::worker ? workerPolish : gateway.completions();
    }

    PolishResult run(Path path, Operation operation, LlmHttpClient::Timeouts timeouts = {})
    {
        auto llm = service(path, timeouts);
        return operation == Operation::polish
            ? test::awaitTask(llm->polish(QStringLiteral("Slack"), QStringLiteral("Be brief"), kTranscript,
                                          kDefaultAiToggles))
            : test::awaitTask(llm->executeCommand(QStringLiteral("Slack"), kCommand, kTarget));
    }

    // The log after the line announcing the call, with elapsed times made comparable.
    QStringList logAfterAnnouncement() const
    {
        QStringList entries = logger->entries.mid(1);
        entries.replaceInStrings(QRegularExpression("executed in \\d+ms"), "executed in Nms");
        return entries;
    }

    fakes::FakeHttpServer worker;
    FakeChatCompletionRoute workerPolish{worker, fakes::kWorkerPolishPath};
    fakes::FakeChatGateway gateway;
    QString workerUrl;
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    std::optional<QString> token = kToken;
    bool tokenFails = false;
    int tokenRequests = 0;
};

TEST_F(ClaudeHaikuLlmServiceTest, PolishViaWorkerSendsTheDocumentedBodyWithTheAccessToken)
{
    workerPolish.enqueue(FakeChatCompletionRoute::answer("Hello there."));
    const PolishResult result = run(Path::worker, Operation::polish);

    EXPECT_EQ(result.text, "Hello there.");
    ASSERT_EQ(workerPolish.requests().size(), 1);
    const fakes::RecordedRequest request = workerPolish.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/polish");
    const QString prompt = PromptBuilder::buildSystemPrompt(kDefaultAiToggles, QStringLiteral("Slack"),
                                                            QStringLiteral("Be brief"));
    EXPECT_EQ(request.body,
              "{\"rawText\":" + test::jsonString(kTranscript) + ",\"systemPrompt\":"
                  + test::jsonString(prompt) + ",\"model\":" + kModel + ",\"maxTokens\":4096}");
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("authorization"), "Bearer " + kToken.toUtf8());
    EXPECT_EQ(request.header("x-title"), "");
    EXPECT_EQ(tokenRequests, 1);
    EXPECT_EQ(logger->entries.first(), "INFO Calling LLM (model: anthropic/claude-haiku-4.5, via: Worker)");
}

TEST_F(ClaudeHaikuLlmServiceTest, SignedOutRequestsGoWithoutAuthorization)
{
    for (const std::optional<QString> &signedOut : {std::optional<QString>(), std::optional<QString>("")}) {
        token = signedOut;
        workerPolish.enqueue(FakeChatCompletionRoute::refusal(401, "missing token"));
        EXPECT_EQ(run(Path::worker, Operation::command).text, kTarget);
        EXPECT_EQ(workerPolish.requests().last().header("authorization"), "");
    }
    EXPECT_EQ(workerPolish.requests().size(), 2);
}

TEST_F(ClaudeHaikuLlmServiceTest, PolishViaGatewaySendsTheChatCompletionBodyAndDefaultHeaders)
{
    gateway.completions().enqueue(FakeChatCompletionRoute::answer("Hello there."));
    EXPECT_EQ(run(Path::gateway, Operation::polish).text, "Hello there.");

    ASSERT_EQ(gateway.completions().requests().size(), 1);
    const fakes::RecordedRequest request = gateway.completions().requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v1/chat/completions");
    const QString prompt = PromptBuilder::buildSystemPrompt(kDefaultAiToggles, QStringLiteral("Slack"),
                                                            QStringLiteral("Be brief"));
    EXPECT_EQ(request.body,
              "{\"model\":" + kModel
                  + ",\"max_tokens\":4096,\"messages\":[{\"role\":\"system\","
                    "\"content\":"
                  + test::jsonString(prompt) + "},{\"role\":\"user\",\"content\":"
                  + test::jsonString("Transcribed speech:\n" + kTranscript) + "}]}");
    EXPECT_EQ(request.header("authorization"), "Bearer " + kKey.toUtf8());
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("http-referer"), kReferer.toUtf8());
    EXPECT_EQ(request.header("x-title"), "Orvane");
    EXPECT_EQ(tokenRequests, 0); // the gateway takes the key, never the account's token
    EXPECT_EQ(logger->entries.first(),
              "INFO Calling LLM (model: anthropic/claude-haiku-4.5, via: OpenRouter)");
}

TEST_F(ClaudeHaikuLlmServiceTest, CommandsSendTheCommandMessageOnBothPaths)
{
    const QString prompt = PromptBuilder::buildCommandSystemPrompt(QStringLiteral("Slack"));
    const QString message = PromptBuilder::buildCommandUserMessage(kCommand, kTarget);

    workerPolish.enqueue(FakeChatCompletionRoute::answer("Hello, see you at noon."));
    EXPECT_EQ(run(Path::worker, Operation::command).text, "Hello, see you at noon.");
    EXPECT_EQ(workerPolish.requests().first().body,
              "{\"rawText\":" + test::jsonString(message) + ",\"systemPrompt\":" + test::jsonString(prompt)
                  + ",\"model\":" + kModel + ",\"maxTokens\":4096}");
    EXPECT_EQ(workerPolish.requests().first().header("authorization"), "Bearer " + kToken.toUtf8());
    // The spoken command stays out of the log.
    EXPECT_EQ(logger->entries.first(),
              "INFO Executing voice command (model: anthropic/claude-haiku-4.5, via: Worker)");

    logger->entries.clear();
    gateway.completions().enqueue(FakeChatCompletionRoute::answer("Hello, see you at noon."));
    EXPECT_EQ(run(Path::gateway, Operation::command).text, "Hello, see you at noon.");
    EXPECT_EQ(gateway.completions().requests().first().body,
              "{\"model\":" + kModel + ",\"max_tokens\":4096,\"messages\":[{\"role\":\"system\",\"content\":"
                  + test::jsonString(prompt) + "},{\"role\":\"user\",\"content\":" + test::jsonString(message)
                  + "}]}");
    EXPECT_EQ(logger->entries.first(),
              "INFO Executing voice command (model: anthropic/claude-haiku-4.5, via: OpenRouter)");
}

TEST_F(ClaudeHaikuLlmServiceTest, NonAsciiTextTravelsAsUtf8)
{
    const QString text = QStringLiteral("caf\u00e9 \u2014 \U0001F600 \"quoted\" back\\slash\ttab");
    workerPolish.enqueue(FakeChatCompletionRoute::answer(text));
    auto llm = service(Path::worker);
    EXPECT_EQ(test::awaitTask(llm->polish(std::nullopt, std::nullopt, text, kDefaultAiToggles)).text, text);
    const QByteArray body = workerPolish.requests().first().body;
    EXPECT_TRUE(body.startsWith("{\"rawText\":" + test::jsonString(text) + ","))
        << body.left(120).toStdString();
}

TEST_F(ClaudeHaikuLlmServiceTest, AllTogglesOffReturnsTheTranscriptWithoutARequestOrALogLine)
{
    for (const Path path : {Path::worker, Path::gateway}) {
        auto llm = service(path);
        const PolishResult result
            = test::awaitTask(llm->polish(QStringLiteral("Slack"), QStringLiteral("Be brief"), kTranscript,
                                          AiToggles{false, false, false, false}));
        EXPECT_EQ(result.text, kTranscript);
    }
    EXPECT_TRUE(worker.requests().isEmpty());
    EXPECT_TRUE(gateway.server().requests().isEmpty());
    EXPECT_TRUE(logger->entries.isEmpty());
    EXPECT_EQ(tokenRequests, 0);
}

// How each shape of answer is read, for both operations on both paths.
TEST_F(ClaudeHaikuLlmServiceTest, ReadsEachShapeOfAnswer)
{
    enum Result { model, fallbackTrimmed, fallback };
    const QString detected = "INFO Voice command (14 characters) executed in Nms";
    const struct
    {
        const char *label;
        ScriptedResponse response;
        Result result;
        QStringList polishLog;
        QStringList commandLog;
    } cases[] = {
        {"content and gateway usage",
         FakeChatCompletionRoute::answer("  Tidy text.  ", FakeChatCompletionRoute::gatewayUsage(12, 5)),
         model,
         {"INFO LLM usage: input=12 output=5"},
         {detected, "INFO Voice command LLM usage: input=12 output=5"}},
        {"worker usage naming",
         FakeChatCompletionRoute::answer("Tidy text.", FakeChatCompletionRoute::workerUsage(30, 7)),
         model,
         {"INFO LLM usage: input=30 output=7"},
         {detected, "INFO Voice command LLM usage: input=30 output=7"}},
        {"the first naming wins, a missing count prints null",
         FakeChatCompletionRoute::answer("Tidy text.",
                                         QJsonObject{{"input_tokens", 1}, {"prompt_tokens", 2}}),
         model,
         {"INFO LLM usage: input=1 output=null"},
         {detected, "INFO Voice command LLM usage: input=1 output=null"}},
        {"usage null is no usage",
         FakeChatCompletionRoute::answer("Tidy text.", QJsonValue::Null),
         model,
         {},
         {detected}},
        {"content null", FakeChatCompletionRoute::answer(QJsonValue::Null), fallbackTrimmed, {}, {detected}},
        {"content not a text", FakeChatCompletionRoute::answer(42), fallbackTrimmed, {}, {detected}},
        {"message without content",
         FakeChatCompletionRoute::withChoices(QJsonArray{QJsonObject{{"message", QJsonObject{}}}}),
         fallbackTrimmed,
         {},
         {detected}},
        {"empty choices, usage not logged",
         ScriptedResponse::json(R"({"choices":[],"usage":{"input_tokens":3,"output_tokens":1}})"),
         fallback,
         {"WARN LLM returned empty choices \u2014 using raw text"},
         {"WARN Voice command: LLM returned empty choices \u2014 preserving existing text"}},
        {"no choices",
         ScriptedResponse::json(R"({"id":"x"})"),
         fallback,
         {"WARN LLM returned empty choices \u2014 using raw text"},
         {"WARN Voice command: LLM returned empty choices \u2014 preserving existing text"}},
        {"choices not a list",
         FakeChatCompletionRoute::withChoices("text"),
         fallback,
         {"WARN LLM returned empty choices \u2014 using raw text"},
         {"WARN Voice command: LLM returned empty choices \u2014 preserving existing text"}},
        {"first choice a text",
         FakeChatCompletionRoute::withChoices(QJsonArray{"Tidy text."}),
         fallback,
         {"WARN LLM returned unexpected choice structure \u2014 using raw text"},
         {"WARN Voice command: unexpected choice structure \u2014 preserving existing text"}},
        {"message a text",
         FakeChatCompletionRoute::withChoices(QJsonArray{QJsonObject{{"message", "Tidy text."}}}),
         fallback,
         {"WARN LLM returned unexpected choice structure \u2014 using raw text"},
         {"WARN Voice command: unexpected choice structure \u2014 preserving existing text"}},
        {"usage a number",
         FakeChatCompletionRoute::answer("Tidy text.", 17),
         fallback,
         {"ERROR Unexpected LLM error", "  cause: LlmAnswerError: \"usage\" is not an object"},
         {detected, "ERROR Unexpected voice command error",
          "  cause: LlmAnswerError: \"usage\" is not an object"}},
        {"body a list",
         ScriptedResponse::json("[1,2]"),
         fallback,
         {"ERROR Unexpected LLM error", "  cause: LlmAnswerError: the answer is not a JSON object"},
         {"ERROR Unexpected voice command error",
          "  cause: LlmAnswerError: the answer is not a JSON object"}},
        {"body not JSON",
         ScriptedResponse::json("<html>busy</html>"),
         fallback,
         {"ERROR Unexpected LLM error", "  cause: LlmAnswerError: the answer is not a JSON object"},
         {"ERROR Unexpected voice command error",
          "  cause: LlmAnswerError: the answer is not a JSON object"}},
        {"body empty",
         ScriptedResponse{.status = 200},
         fallback,
         {"ERROR Unexpected LLM error", "  cause: LlmAnswerError: the answer is not a JSON object"},
         {"ERROR Unexpected voice command error",
          "  cause: LlmAnswerError: the answer is not a JSON object"}},
    };
    for (const Path path : {Path::worker, Path::gateway}) {
        for (const Operation operation : {Operation::polish, Operation::command}) {
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(c.label) + (path == Path::worker ? " / worker" : " / gateway")
                             + (operation == Operation::polish ? " / polish" : " / command"));
                logger->entries.clear();
                route(path).enqueue(c.response);
                const QString input = operation == Operation::polish ? kTranscript : kTarget;
                const QString expected = c.result == model ? QStringLiteral("Tidy text.")
                    : c.result == fallbackTrimmed          ? input.trimmed()
                                                           : input;
                EXPECT_EQ(run(path, operation).text, expected);
                EXPECT_EQ(logAfterAnnouncement(),
                          operation == Operation::polish ? c.polishLog : c.commandLog);
            }
        }
    }
}

TEST_F(ClaudeHaikuLlmServiceTest, CommandAnswerEqualToTheTargetComesBackUnchanged)
{
    workerPolish.enqueue(FakeChatCompletionRoute::answer(kTarget));
    EXPECT_EQ(run(Path::worker, Operation::command).text, kTarget.trimmed());
}

// Every way the exchange itself can fail ends in the caller's own text and one error line.
TEST_F(ClaudeHaikuLlmServiceTest, ExchangeFailuresFallBackWithTheClientError)
{
    ScriptedResponse dropped;
    dropped.dropConnection = true;
    ScriptedResponse redirect{.status = 302,
                              .headers = {{"Location", (worker.origin() + "/elsewhere").toUtf8()}}};
    ScriptedResponse slow = FakeChatCompletionRoute::answer("too late");
    slow.delay = 5s;
    const struct
    {
        const char *label;
        ScriptedResponse response;
        const char *cause; // found in the logged error
    } cases[] = {
        {"server error", FakeChatCompletionRoute::refusal(500, "model overloaded"),
         "HTTP 500 Internal Server Error: model overloaded"},
        {"refused", FakeChatCompletionRoute::refusal(401, "token expired"),
         "HTTP 401 Unauthorized: token expired"},
        {"refused without a body", ScriptedResponse{.status = 503}, "HTTP 503 Service Unavailable"},
        {"dropped connection", dropped, "/polish: "},
        {"redirect not followed", redirect, "HTTP 302"},
        {"silent past the receive bound", slow, "no answer within 300 ms"},
    };
    for (const Operation operation : {Operation::polish, Operation::command}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.label)
                         + (operation == Operation::polish ? " / polish" : " / command"));
            logger->entries.clear();
            workerPolish.setFallback(c.response);
            const qsizetype before = workerPolish.requests().size();
            QElapsedTimer clock;
            clock.start();
            const PolishResult result = run(Path::worker, operation, {.connect = 5s, .receive = 300ms});
            EXPECT_LT(clock.elapsed(), 4000); // never waits for the slow answer
            EXPECT_EQ(result.text, operation == Operation::polish ? kTranscript : kTarget);
            const QStringList log = logAfterAnnouncement();
            ASSERT_EQ(log.size(), 2) << log.join("\n").toStdString();
            EXPECT_EQ(log.at(0),
                      operation == Operation::polish ? "ERROR Claude API error"
                                                     : "ERROR Voice command API error");
            EXPECT_TRUE(log.at(1).startsWith("  cause: LlmHttpError: POST " + worker.origin() + "/polish: "))
                << log.at(1).toStdString();
            EXPECT_TRUE(log.at(1).contains(QString::fromUtf8(c.cause))) << log.at(1).toStdString();
            // The service never retries. Qt itself sends a request once more when the connection closes
            // before any byte of an answer (its guard against a stale kept-alive connection).
            EXPECT_EQ(workerPolish.requests().size() - before, c.response.dropConnection ? 2 : 1);
        }
    }
    EXPECT_TRUE(worker.requestsTo("/elsewhere").isEmpty());
}

// The provider graph may rebuild the service while a dictation still waits for its answer.
TEST_F(ClaudeHaikuLlmServiceTest, CallInFlightOutlivesTheService)
{
    ScriptedResponse slow = FakeChatCompletionRoute::answer("Tidy text.");
    slow.delay = 200ms;
    workerPolish.enqueue(slow);
    auto llm = service(Path::worker);
    QCoro::Task<PolishResult> call = llm->polish(std::nullopt, std::nullopt, kTranscript, kDefaultAiToggles);
    llm.reset();
    EXPECT_EQ(test::awaitTask(std::move(call)).text, "Tidy text.");
}

TEST_F(ClaudeHaikuLlmServiceTest, UnreachableWorkerFallsBack)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    workerUrl = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();

    EXPECT_EQ(run(Path::worker, Operation::polish).text, kTranscript);
    const QStringList log = logAfterAnnouncement();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(0), "ERROR Claude API error");
    EXPECT_TRUE(log.at(1).contains("Connection refused")) << log.at(1).toStdString();
}

TEST_F(ClaudeHaikuLlmServiceTest, FailingTokenLookupIsAnUnexpectedErrorAndSendsNothing)
{
    tokenFails = true;
    EXPECT_EQ(run(Path::worker, Operation::polish).text, kTranscript);
    EXPECT_EQ(logAfterAnnouncement(),
              QStringList({"ERROR Unexpected LLM error", "  cause: std::runtime_error: keyring locked"}));
    EXPECT_TRUE(worker.requests().isEmpty());
}

TEST_F(ClaudeHaikuLlmServiceTest, BoundsDefaultToTenSecondsToConnectAndThirtyToHear)
{
    const ClaudeHaikuLlmService::Options options;
    EXPECT_EQ(options.timeouts.connect, 10s);
    EXPECT_EQ(options.timeouts.receive, 30s);
}

TEST_F(ClaudeHaikuLlmServiceTest, NeedsAWorkerOrAKey)
{
    const ClaudeHaikuLlmService::Options cases[] = {
        {},
        {.apiKey = QString(), .workerUrl = QString()},
    };
    for (const auto &options : cases) {
        try {
            ClaudeHaikuLlmService llm(options, logger, tokenGetter());
            ADD_FAILURE() << "constructed without a worker or a key";
        } catch (const std::invalid_argument &error) {
            EXPECT_STREQ(error.what(), "Either workerUrl or apiKey must be provided");
        }
    }
    // The worker wins when both are given.
    ClaudeHaikuLlmService both({.apiKey = kKey, .workerUrl = workerUrl}, logger, tokenGetter());
    EXPECT_TRUE(both.viaWorker());
}

TEST(NoOpLlmServiceTest, HandsTheTextBackWithoutAnything)
{
    NoOpLlmService llm;
    EXPECT_EQ(test::awaitTask(llm.polish("Slack", "Be brief", " raw words ", kDefaultAiToggles)).text,
              " raw words ");
    EXPECT_EQ(test::awaitTask(llm.executeCommand("Slack", "make it formal", " target ")).text, " target ");
}

} // namespace
} // namespace orvane
