#pragma once

#include "core/logging/app_logger.h"
#include "core/models/ai_toggles.h"
#include "core/models/dictation_mode.h"
#include "features/transcription/state/session_sleep.h"
#include "features/transcription/state/transcription_settings.h"
#include "services/llm/llm_service.h"
#include "services/overlay/dictation_overlay_service.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane {

// Turns a dictation's recognised words into the text to deliver: snippets expanded, then, in AI Enhanced
// mode, either applied as an editing command to the previous dictation's text or cleaned up by the
// language model. A changed text is shown in the overlay as a word difference for a few seconds first.
class TextRefiner
{
public:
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

    TextRefiner(std::shared_ptr<DictationOverlayService> overlay, std::shared_ptr<LlmService> llm,
                std::shared_ptr<AppLogger> logger, TranscriptionSettings settings, SessionSleep sleep);

    QCoro::Task<Result> refine(Request request);

private:
    QCoro::Task<QString> applyCommand(const Request &request);
    QCoro::Task<QString> polish(const Request &request, QString workingText, AiToggles toggles);
    // Shows `status` and the difference from `before` to `after`, and leaves it up for kDiffHold.
    QCoro::Task<> showDifference(QString before, QString after, QString status);

    std::shared_ptr<DictationOverlayService> overlay_;
    std::shared_ptr<LlmService> llm_;
    std::shared_ptr<AppLogger> logger_;
    TranscriptionSettings settings_;
    SessionSleep sleep_;
};

} // namespace orvane
