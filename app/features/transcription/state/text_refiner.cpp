/*
 * Sends a dictation's words down one of three paths: an editing command, a cleanup, or snippet
 * expansion alone. refine makes the choice; applyCommand and polish report their step, await the
 * language model and pass a changed text to showDifference, which may hold it on display before
 * they return. Nothing about a single dictation is stored in the object. Exceptions are not caught
 * here, so they reach whoever awaits refine.
 */
#include "features/transcription/state/text_refiner.h"

#include "core/utils/bool_text.h"
#include "core/utils/snippet_expansion.h"
#include "core/utils/voice_command_detector.h"
#include "core/utils/word_diff.h"

#include <QElapsedTimer>

namespace orvane {

TextRefiner::TextRefiner(StepReporter reportStep, std::shared_ptr<LlmService> llm,
                         std::shared_ptr<AppLogger> logger, TranscriptionSettings settings,
                         SessionSleep sleep)
    : reportStep_(std::move(reportStep))
    , llm_(std::move(llm))
    , logger_(std::move(logger))
    , settings_(std::move(settings))
    , sleep_(std::move(sleep))
{
}

// The request is taken by value, so it lives as long as this coroutine and the helpers can refer
// to it across their awaits.
QCoro::Task<TextRefiner::Result> TextRefiner::refine(Request request)
{
    const QList<Snippet> snippets = settings_.snippets();
    const QString workingText
        = snippets.isEmpty() ? request.transcript : expandSnippets(request.transcript, snippets);
    // Read once and passed on, so the cleanup and the result speak of the same switches even if
    // the settings change during the wait.
    const AiToggles toggles = settings_.aiToggles();
    const bool aiMode = request.mode == DictationMode::aiEnhanced;

    // A command is recognised on the words as spoken: a snippet trigger must not turn it into one.
    if (aiMode && !request.commandTarget.isEmpty()
        && VoiceCommandDetector::isVoiceCommand(request.transcript, request.commandTarget)) {
        QString commanded = co_await applyCommand(request);
        // The command's target takes the place of the raw text, so comparing the two fields shows
        // whether the command changed anything.
        co_return Result{
            .finalText = std::move(commanded), .rawText = request.commandTarget, .toggles = toggles};
    }
    if (aiMode && toggles.anyOn()) {
        QString polished = co_await polish(request, workingText, toggles);
        co_return Result{.finalText = std::move(polished), .rawText = workingText, .toggles = toggles};
    }
    // The model was not called on this path, and two equal texts tell the caller that nothing was
    // rewritten.
    co_return Result{.finalText = workingText, .rawText = workingText, .toggles = toggles};
}

QCoro::Task<QString> TextRefiner::applyCommand(const Request &request)
{
    reportStep_(ProcessingStep::applyingCommand, {});
    // The spoken words themselves only at debug level: the log may leave the machine in a report.
    logger_->info(
        QStringLiteral("Voice command detected — executing (%1 characters)").arg(request.transcript.size()));
    logger_->debug(QStringLiteral("Voice command: \"%1\"").arg(request.transcript));
    QElapsedTimer timer;
    timer.start();
    const PolishResult result
        = co_await llm_->executeCommand(request.appName, request.transcript, request.commandTarget);
    logger_->info(QStringLiteral("Voice command executed in %1ms").arg(timer.elapsed()));
    // With no difference to show, the step is reported without a pause.
    if (result.text == request.commandTarget)
        reportStep_(ProcessingStep::commandApplied, {});
    else
        co_await showDifference(request.commandTarget, result.text, ProcessingStep::commandApplied);
    co_return result.text;
}

QCoro::Task<QString> TextRefiner::polish(const Request &request, QString workingText, AiToggles toggles)
{
    reportStep_(ProcessingStep::cleaningUp, {});
    logger_->info(
        QStringLiteral("Running AI cleanup (toggles: fillers=%1, grammar=%2, restructure=%3, format=%4)")
            .arg(boolText(toggles.removeFillers), boolText(toggles.fixGrammar), boolText(toggles.restructure),
                 boolText(toggles.formatForContext)));
    const std::optional<QString> instructions = settings_.customInstructions();
    QElapsedTimer timer;
    timer.start();
    const PolishResult result = co_await llm_->polish(request.appName, instructions, workingText, toggles);
    logger_->info(QStringLiteral("AI cleanup completed in %1ms").arg(timer.elapsed()));
    // An unchanged text goes back at once, without a cleanedUp step.
    if (result.text != workingText) {
        logger_->info(QStringLiteral("AI cleanup applied — %1 chars → %2 chars")
                          .arg(workingText.size())
                          .arg(result.text.size()));
        co_await showDifference(workingText, result.text, ProcessingStep::cleanedUp);
    }
    co_return result.text;
}

QCoro::Task<> TextRefiner::showDifference(QString before, QString after, ProcessingStep step)
{
    // The setting is a callable that may be unset, and unset counts as yes. Only one that is set
    // and returns false skips the hold.
    const bool hold = !settings_.showChangesBeforePasting || settings_.showChangesBeforePasting();
    if (!hold) {
        reportStep_(step, {});
        co_return;
    }
    reportStep_(step, computeWordDiff(before, after));
    // This wait is what delays the delivery, as applyCommand and polish return only after it.
    co_await sleep_(kDiffHold);
}

} // namespace orvane
