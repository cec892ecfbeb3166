#pragma once

#include "core/storage/migrated_stored_list.h"
#include "features/history/data/transcription_record.h"

namespace orvane {

// The history under "orvane_history" in the preference store, newest first, at most 500 records stored.
// Stateless and synchronous; throws PreferenceStoreError / PreferenceTypeError when the store fails.
class HistoryRepository
{
public:
    static constexpr qsizetype kMaxStoredRecords = 500;

    HistoryRepository(std::shared_ptr<PreferenceStore> store, std::shared_ptr<AppLogger> logger,
                      std::shared_ptr<const Clock> clock);

    // Migrates the legacy key, then reads the stored list in stored order: empty when nothing or nothing
    // readable is stored (an unreadable text is kept aside first, so the next save cannot destroy it).
    QList<TranscriptionRecord> loadHistory() const;
    // Stores the first 500 records.
    void saveHistory(const QList<TranscriptionRecord> &records) const;
    void addRecord(const TranscriptionRecord &record) const;
    void deleteRecord(const QString &id) const;

private:
    MigratedStoredList<TranscriptionRecord> list_;
};

} // namespace orvane
