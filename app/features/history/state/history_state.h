#pragma once

#include "features/history/data/transcription_record.h"

#include <QList>

#include <optional>

namespace orvane {

// The history as the history screen shows it: every record newest first, the ones matching the search,
// and the one record shown expanded.
struct HistoryState
{
    QList<TranscriptionRecord> records{};
    QList<TranscriptionRecord> filteredRecords{};
    bool isLoading = false;
    QString searchQuery{};
    std::optional<QString> expandedRecordId{};
    std::optional<QString> error{};

    struct Changes
    {
        std::optional<QList<TranscriptionRecord>> records{};
        std::optional<QList<TranscriptionRecord>> filteredRecords{};
        std::optional<bool> isLoading{};
        std::optional<QString> searchQuery{};
        std::optional<QString> expandedRecordId{};
        std::optional<QString> error{};
        // Each makes its field absent whatever else is given.
        bool clearExpandedRecord = false;
        bool clearError = false;
    };

    HistoryState copyWith(const Changes &changes) const
    {
        return {
            changes.records.value_or(records),
            changes.filteredRecords.value_or(filteredRecords),
            changes.isLoading.value_or(isLoading),
            changes.searchQuery.value_or(searchQuery),
            changes.clearExpandedRecord
                ? std::nullopt
                : (changes.expandedRecordId ? changes.expandedRecordId : expandedRecordId),
            changes.clearError ? std::nullopt : (changes.error ? changes.error : error),
        };
    }

    friend bool operator==(const HistoryState &, const HistoryState &) = default;
};

} // namespace orvane
