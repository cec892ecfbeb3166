#pragma once

#include "core/logging/app_logger.h"
#include "core/models/ai_toggles.h"
#include "core/models/dictation_mode.h"
#include "core/utils/diff_segment.h"
#include "features/transcription/state/dictation_phase.h"
#include "features/transcription/state/session_sleep.h"
#include "features/transcription/state/transcription_settings.h"
#include "services/llm/llm_service.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// Turns a dictation's recognised words into the text to deliver: snippets expanded, then, in AI Enhanced
// mode, either applied as an editing command to the previous dictation's text or cleaned up by the
// language model. A changed text is reported as a word difference and held for a few seconds first, so
// the user can read it, unless the user asked for the paste at once.
class TextRefiner
{
public:
    // Told each step as it begins, with the word difference once there is one to show.
    using StepReporter = std::function<void(ProcessingStep step, const QList<DiffSegment> &diff)>;

    // Long enough to read a short difference before the panel goes away.
    static constexpr std::chrono::milliseconds kDiffHold{3000};

    struct Request
    {
        QString transcript{};
        DictationMode mode = DictationMode::aiEnhanced;
        // What the previous dictation delivered; empty when there is nothing to edit.
        QString commandTarget{};
        std::optional<QString> appName{};
    };

    struct Result
    {
        QString finalText{};
        // The text before rewriting: the expanded transcript, or the command's target.
        QString rawText{};
        // The switches read for this dictation.
        AiToggles toggles{};
    };

    TextRefiner(StepReporter reportStep, std::shared_ptr<LlmService> llm, std::shared_ptr<AppLogger> logger,
                TranscriptionSettings settings, SessionSleep sleep);

    QCoro::Task<Result> refine(Request request);

private:
    QCoro::Task<QString> applyCommand(const Request &request);
    QCoro::Task<QString> polish(const Request &request, QString workingText, AiToggles toggles);
    // Reports `step` with the difference from `before` to `after`, and leaves it up for kDiffHold; when
    // the user turned that off, reports the step alone and goes on at once.
    QCoro::Task<> showDifference(QString before, QString after, ProcessingStep step);

    StepReporter reportStep_;
    std::shared_ptr<LlmService> llm_;
    std::shared_ptr<AppLogger> logger_;
    TranscriptionSettings settings_;
    SessionSleep sleep_;
};

} // namespace orvane
