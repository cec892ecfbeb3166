/*
 * Sends dictated text or a voice command to a language model and returns the text to use. The
 * constructor settles once whether requests go to the worker or to the gateway. polish() and
 * executeCommand() build the prompts, _prepare() packs them into a Call for that route, and _run()
 * sends it, reads the answer and logs. The two operations share that path and differ in prompts,
 * log wording and the timing of commands. Failures while sending or reading are logged and
 * answered with the fallback text instead of being thrown to the caller.
 */
#include "services/llm/claude_haiku_llm_service.h"

#include "services/llm/chat_completion_answer.h"
#include "services/llm/llm_gateway_config.h"
#include "services/llm/llm_http_error.h"
#include "services/llm/llm_wire_codec.h"
#include "services/llm/prompt_builder.h"

#include <QElapsedTimer>

#include <stdexcept>

namespace orvane {

namespace {

const QString kWorkerPolishPath = QStringLiteral("/polish");
// Goes before the dictated text on the gateway route only; the worker gets the text without it.
const QString kTranscriptPrefix = QStringLiteral("Transcribed speech:\n");

QString via(bool viaWorker)
{
    return viaWorker ? QStringLiteral("Worker") : QStringLiteral("OpenRouter");
}

// The stack trace an application error recorded where it was raised; other errors carry none.
std::optional<QString> recordedStackTrace(const std::exception_ptr &error)
{
    // An exception_ptr cannot be examined directly, so the error is thrown again and sorted by its
    // type.
    try {
        std::rethrow_exception(error);
    } catch (const AppError &appError) {
        return appError.stackTrace();
    } catch (...) {
        return std::nullopt;
    }
}

// The log texts of one operation.
struct Wording
{
    QString emptyChoices;
    QString unexpectedStructure;
    QString parseFailure; // the error follows
    QString usage; // "input=… output=…" follows
    QString clientError;
    QString unexpectedError;
};

const Wording kPolishWording{
    .emptyChoices = QStringLiteral("LLM returned empty choices — using raw text"),
    .unexpectedStructure = QStringLiteral("LLM returned unexpected choice structure — using raw text"),
    .parseFailure = QStringLiteral("Failed to parse LLM response — using raw text: "),
    .usage = QStringLiteral("LLM usage: "),
    .clientError = QStringLiteral("Claude API error"),
    .unexpectedError = QStringLiteral("Unexpected LLM error"),
};

const Wording kCommandWording{
    .emptyChoices = QStringLiteral("Voice command: LLM returned empty choices — preserving existing text"),
    .unexpectedStructure
    = QStringLiteral("Voice command: unexpected choice structure — preserving existing text"),
    .parseFailure = QStringLiteral("Failed to parse voice command LLM response — preserving existing text: "),
    .usage = QStringLiteral("Voice command LLM usage: "),
    .clientError = QStringLiteral("Voice command API error"),
    .unexpectedError = QStringLiteral("Unexpected voice command error"),
};

} // namespace

// Everything one call needs, held by value: the call may outlive the service.
struct ClaudeHaikuLlmService::Call
{
    // _prepare() leaves this null; it must be set before _run(), which follows it unchecked. It
    // points to a constant at file scope, so it stays valid for as long as the call runs.
    const Wording *wording = nullptr;
    std::shared_ptr<LlmHttpClient> client{};
    std::shared_ptr<AppLogger> logger{};
    TokenProvider tokenProvider{}; // the worker path only
    QString path{};
    QByteArray body{};
    // Returned when the model gives nothing usable: the dictated text for polishing, the untouched
    // target text for a command.
    QString fallback{};
    // Commands only: logged with the time the model took.
    std::optional<QString> command{};
    // Started for commands only, and read only when `command` is set.
    QElapsedTimer stopwatch{};
};

ClaudeHaikuLlmService::ClaudeHaikuLlmService(Options options, std::shared_ptr<AppLogger> logger,
                                             TokenProvider tokenProvider)
    : viaWorker_(options.workerUrl && !options.workerUrl->isEmpty())
    , model_(options.model.isEmpty() ? QString::fromLatin1(kModel) : options.model)
    , logger_(std::move(logger))
    , tokenProvider_(std::move(tokenProvider))
{
    // A worker URL that is not empty wins, and the key is then unused. Without one, a key is
    // required unless the options say keyless. Empty texts count as absent.
    const bool hasKey = options.apiKey && !options.apiKey->isEmpty();
    if (!viaWorker_ && !hasKey && !options.keyless)
        throw std::invalid_argument("Either workerUrl or apiKey must be provided");

    using Header = QPair<QByteArray, QByteArray>;
    const Header jsonContent{"content-type", "application/json"};
    if (viaWorker_) {
        // No Authorization header is fixed here: the worker's token is asked for on each call in
        // _run(), so a changed sign-in takes effect without a new client.
        client_ = std::make_shared<LlmHttpClient>(*options.workerUrl, LlmHttpClient::Headers{jsonContent},
                                                  options.timeouts);
        return;
    }
    LlmHttpClient::Headers headers{
        jsonContent,
        Header{"HTTP-Referer", options.referer.toUtf8()},
        Header{"X-Title", "Orvane"},
    };
    // Without a key the header is left out altogether, not sent with an empty value.
    if (hasKey)
        headers.prepend(Header{"Authorization", "Bearer " + options.apiKey->toUtf8()});
    client_ = std::make_shared<LlmHttpClient>(options.gatewayUrl, headers, options.timeouts);
}

QCoro::Task<PolishResult> ClaudeHaikuLlmService::polish(std::optional<QString> appName,
                                                        std::optional<QString> customInstructions,
                                                        QString text, AiToggles toggles)
{
    // Nothing asked of the model: no request, not even a log line.
    if (!toggles.anyOn())
        co_return PolishResult{text};

    const QString systemPrompt = PromptBuilder::buildSystemPrompt(toggles, appName, customInstructions);
    logger_->info(QStringLiteral("Calling LLM (model: ") + model_ + QStringLiteral(", via: ")
                  + via(viaWorker_) + QStringLiteral(")"));
    // The text goes in twice, as the message to the model and as the fallback, so a failed call
    // gives back what was dictated.
    Call call = _prepare(systemPrompt, text, kTranscriptPrefix, text);
    call.wording = &kPolishWording;
    co_return co_await _run(std::move(call));
}

QCoro::Task<PolishResult> ClaudeHaikuLlmService::executeCommand(std::optional<QString> appName,
                                                                QString command, QString targetText)
{
    const QString systemPrompt = PromptBuilder::buildCommandSystemPrompt(appName);
    const QString userMessage = PromptBuilder::buildCommandUserMessage(command, targetText);
    // The user message is already complete, so it gets no prefix. The fallback is the target text
    // alone, without the command, so a failure leaves the user's text as it was.
    Call call = _prepare(systemPrompt, userMessage, QString(), targetText);
    call.wording = &kCommandWording;
    call.command = command;
    // Runs from before the token is fetched, so the logged time covers the token, the request and
    // the decoding. Moving the call keeps the starting point.
    call.stopwatch.start();
    logger_->info(QStringLiteral("Executing voice command (model: ") + model_ + QStringLiteral(", via: ")
                  + via(viaWorker_) + QStringLiteral(")"));
    co_return co_await _run(std::move(call));
}

ClaudeHaikuLlmService::Call ClaudeHaikuLlmService::_prepare(const QString &systemPrompt,
                                                            const QString &userText,
                                                            const QString &gatewayPrefix,
                                                            QString fallback) const
{
    const QString &model = model_;
    Call call;
    call.client = client_;
    call.logger = logger_;
    call.fallback = std::move(fallback);
    if (viaWorker_) {
        // Set on the worker route only. On the gateway route it stays empty, so _run() adds no
        // second Authorization header to the one fixed in the client.
        call.tokenProvider = tokenProvider_;
        call.path = kWorkerPolishPath;
        // The two encoders take their arguments in different orders. User text and system prompt
        // are both strings, so swapping them would still compile.
        call.body = encodeWorkerPolishRequest(userText, systemPrompt, model, kMaxTokens);
    } else {
        call.path = QLatin1String(kChatCompletionsPath);
        call.body = encodeChatCompletionRequest(model, kMaxTokens, systemPrompt, gatewayPrefix + userText);
    }
    return call;
}

// Uses the Call and no member of the service. The Call lives in the coroutine's frame, which keeps
// the references below valid across every co_await, even when the service is gone.
QCoro::Task<PolishResult> ClaudeHaikuLlmService::_run(Call call)
{
    const Wording &wording = *call.wording;
    AppLogger &logger = *call.logger;
    try {
        // Signed out is no failure here: the request goes without a token and the worker decides.
        LlmHttpClient::Headers headers;
        if (call.tokenProvider) {
            const std::optional<QString> token = co_await call.tokenProvider();
            if (token && !token->isEmpty())
                headers.append({"Authorization", "Bearer " + token->toUtf8()});
        }
        const QByteArray body = co_await call.client->post(call.path, call.body, headers);
        const ChatCompletionAnswer answer = ChatCompletionAnswer::decode(body);

        QString result;
        try {
            const ChatCompletionAnswer::Choice choice = answer.firstChoice();
            switch (choice.shape) {
            // This case and the next return at once, so neither the command's time nor the token
            // usage is logged for them.
            case ChatCompletionAnswer::ChoiceShape::noChoices:
                logger.warning(wording.emptyChoices);
                co_return PolishResult{call.fallback};
            case ChatCompletionAnswer::ChoiceShape::unexpected:
                logger.warning(wording.unexpectedStructure);
                co_return PolishResult{call.fallback};
            case ChatCompletionAnswer::ChoiceShape::message:
                // Content is trimmed, so " Hello.\n" becomes "Hello.". A message without text
                // content gives the fallback, trimmed as well; the other fallback paths return it
                // unchanged.
                result = choice.content ? choice.content->trimmed() : call.fallback.trimmed();
                break;
            }
        } catch (const std::exception &) {
            // Reading the choice can only fail by running out of memory; the words still go out as spoken.
            logger.warning(wording.parseFailure + describeException(std::current_exception()));
            result = call.fallback;
        }

        if (call.command)
            // The length, not the spoken words: the log may leave the machine in a report.
            logger.info(QStringLiteral("Voice command (%1 characters) executed in %2ms")
                            .arg(call.command->size())
                            .arg(call.stopwatch.elapsed()));
        if (const std::optional<ChatCompletionAnswer::Usage> usage = answer.usage())
            logger.info(wording.usage + QStringLiteral("input=") + usage->input + QStringLiteral(" output=")
                        + usage->output);
        co_return PolishResult{result};
    } catch (const LlmHttpError &error) {
        // Must stand before the catch-all, which would otherwise take HTTP errors too and log them
        // as unexpected.
        logger.error(wording.clientError, error.toString(), error.stackTrace());
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        logger.error(wording.unexpectedError, describeException(error), recordedStackTrace(error));
    }
    // Both handlers end here. The result is built just like a successful one, so the log line is
    // what tells the two apart.
    co_return PolishResult{call.fallback};
}

} // namespace orvane
