#pragma once

#include "core/logging/app_logger.h"
#include "core/models/ai_toggles.h"
#include "core/providers/state_notifier.h"
#include "core/utils/clock.h"
#include "features/history/data/history_repository.h"
#include "features/history/state/history_state.h"

#include <memory>

namespace orvane {

// What the dictation session hands over after a dictation that produced text.
struct NewTranscription
{
    // The application that was in front, when known.
    std::optional<QString> appName{};
    // "quick_note" in quick-note mode; otherwise absent and decided from polishedText.
    std::optional<QString> mode{};
    // The final text, when it differs from rawText.
    std::optional<QString> polishedText{};
    QString rawText{};
    // The switches in force, when at least one was on.
    std::optional<AiToggles> toggles{};
};

// The history screen's view model and the session's way of recording dictations. Operations are
// synchronous: the stored list and the in-memory list are each updated before they return. Store
// failures are logged and leave the state as it was.
class HistoryNotifier final : public StateNotifier<HistoryState>
{
public:
    // Loads the history before returning.
    HistoryNotifier(std::shared_ptr<const HistoryRepository> repository, std::shared_ptr<AppLogger> logger,
                    std::shared_ptr<const Clock> clock);

    // Reads the stored list again, newest first by creation time; a failure is kept in `error`.
    void loadHistory();
    // Adds a record at the front, unless the raw text is only white space.
    void addTranscription(const NewTranscription &transcription);
    void deleteRecord(const QString &id);
    // Keeps the records whose raw text, cleaned text or application name contains the query, ignoring
    // case (the query is not trimmed); an empty query keeps them all.
    void search(const QString &query);
    void expandRecord(const QString &id);
    void collapseRecord();

private:
    TranscriptionRecord makeRecord(const NewTranscription &transcription) const;
    // Replaces the records and the filtered records together.
    HistoryState withRecords(QList<TranscriptionRecord> records) const;

    std::shared_ptr<const HistoryRepository> repository_;
    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<const Clock> clock_;
};

} // namespace orvane
