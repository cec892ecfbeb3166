#include "features/history/data/history_repository.h"

#include "core/settings/settings_registry.h"
#include "features/history/data/transcription_record_codec.h"

namespace orvane {

HistoryRepository::HistoryRepository(std::shared_ptr<PreferenceStore> store,
                                     std::shared_ptr<AppLogger> logger, std::shared_ptr<const Clock> clock)
    : list_(settings::history, store, std::move(logger), clock, &TranscriptionRecordCodec::encode,
            // A record whose time cannot be read is dated when the list is read.
            [clock](const QString &text) { return TranscriptionRecordCodec::decode(text, clock->wallNow()); },
            // Copied unchecked: a legacy text that does not decode is kept aside when the list is next read.
            {.whenBothExist = LegacyKeyMigration::WhenBothExist::leaveBoth,
             .check = {},
             .whenCheckFails = LegacyKeyMigration::WhenCheckFails::leaveBoth})
{
}

QList<TranscriptionRecord> HistoryRepository::loadHistory() const
{
    return list_.loadOrEmpty();
}

void HistoryRepository::saveHistory(const QList<TranscriptionRecord> &records) const
{
    list_.save(records.first(std::min(records.size(), kMaxStoredRecords)));
}

void HistoryRepository::addRecord(const TranscriptionRecord &record) const
{
    QList<TranscriptionRecord> records = loadHistory();
    records.prepend(record);
    saveHistory(records);
}

void HistoryRepository::deleteRecord(const QString &id) const
{
    QList<TranscriptionRecord> records = loadHistory();
    records.removeIf([&](const TranscriptionRecord &record) { return record.id == id; });
    saveHistory(records);
}

} // namespace orvane
