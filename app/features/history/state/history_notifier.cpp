/*
 * Holds the history in memory for the screen and keeps it in step with the stored list. An
 * addition or deletion goes to the repository first and reaches the state only if that succeeded,
 * so the screen does not show a change that was not stored. New record lists pass through
 * withRecords, which applies the current search again, and each change is published as a modified
 * copy of the state through setState.
 */
#include "features/history/state/history_notifier.h"

#include "core/errors/caught_error.h"
#include "features/history/data/transcription_record_codec.h"

#include <QRandomGenerator>

#include <algorithm>
#include <chrono>

namespace orvane {

namespace {

constexpr int kIdSuffixDigits = 6;

// Counts the changes from white space to text, so runs of spaces and spaces at either end add
// nothing: "  hi  there " gives 2, and "a,b" gives 1.
int countWords(const QString &text)
{
    int count = 0;
    bool inWord = false;
    for (const QChar unit : text) {
        const bool space = unit.isSpace();
        if (!space && !inWord)
            ++count;
        inWord = !space;
    }
    return count;
}

// The creation time in milliseconds, "_" and six random lower-case hexadecimal digits.
QString newRecordId(Clock::WallTime now)
{
    // The random digits keep apart records made in the same millisecond; a result looks like
    // "1700000000000_0a3f9c".
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    QString id = QString::number(millis) + QLatin1Char('_');
    for (int i = 0; i < kIdSuffixDigits; ++i)
        id += QString::number(QRandomGenerator::global()->bounded(16), 16);
    return id;
}

// The query must already be in lower case; filterRecords lowers it once for the whole search, not
// once per field.
bool containsLowered(const QString &text, const QString &loweredQuery)
{
    return text.toLower().contains(loweredQuery);
}

QList<TranscriptionRecord> filterRecords(const QList<TranscriptionRecord> &records, const QString &query)
{
    if (query.isEmpty())
        return records;
    const QString lowered = query.toLower();
    QList<TranscriptionRecord> matching;
    std::copy_if(records.cbegin(), records.cend(), std::back_inserter(matching),
                 [&](const TranscriptionRecord &record) {
                     return containsLowered(record.rawText, lowered)
                         || (record.polishedText && containsLowered(*record.polishedText, lowered))
                         || (record.appContext && containsLowered(*record.appContext, lowered));
                 });
    return matching;
}

} // namespace

HistoryNotifier::HistoryNotifier(std::shared_ptr<const HistoryRepository> repository,
                                 std::shared_ptr<AppLogger> logger, std::shared_ptr<const Clock> clock)
    : StateNotifier(HistoryState{})
    , repository_(std::move(repository))
    , logger_(std::move(logger))
    , clock_(std::move(clock))
{
    loadHistory();
}

// Filters with the query already in the state, so a search stays in force when records come or go.
// The filtering has to come before the records are moved from.
HistoryState HistoryNotifier::withRecords(QList<TranscriptionRecord> records) const
{
    QList<TranscriptionRecord> filtered = filterRecords(records, state().searchQuery);
    return state().copyWith({.records = std::move(records), .filteredRecords = std::move(filtered)});
}

void HistoryNotifier::loadHistory()
{
    setState(state().copyWith({.isLoading = true, .clearError = true}));
    QList<TranscriptionRecord> records;
    // A returned failure means the read threw. The records shown before stay in place, with only
    // the error text and the loading flag changed.
    if (const auto failure = tryLogged(*logger_, QStringLiteral("Failed to load history"),
                                       [&] { records = repository_->loadHistory(); })) {
        setState(state().copyWith({.isLoading = false, .error = failure->text}));
        return;
    }
    // Records with equal times, such as those dated at load because theirs was unreadable, keep
    // their stored order.
    std::stable_sort(
        records.begin(), records.end(),
        [](const TranscriptionRecord &a, const TranscriptionRecord &b) { return a.createdAt > b.createdAt; });
    setState(withRecords(std::move(records)).copyWith({.isLoading = false}));
}

TranscriptionRecord HistoryNotifier::makeRecord(const NewTranscription &transcription) const
{
    // A polished text equal to the raw text counts as none, so neither it nor the switches are
    // stored.
    const bool polished = transcription.polishedText && *transcription.polishedText != transcription.rawText;
    // The clock is read once, so the time within the id and the creation time agree.
    const Clock::WallTime now = clock_->wallNow();
    TranscriptionRecord record;
    record.id = newRecordId(now);
    record.rawText = transcription.rawText;
    if (polished) {
        record.polishedText = transcription.polishedText;
        if (transcription.toggles)
            record.togglesUsed = TranscriptionRecordCodec::encodeToggles(*transcription.toggles);
    }
    // An AI-enhanced dictation that came back unchanged is recorded as raw.
    record.mode = transcription.mode.value_or(polished ? TranscriptionRecord::kModeAiEnhanced
                                                       : TranscriptionRecord::kModeRaw);
    // The words counted are those dictated, even when a polished text is stored.
    record.appContext = transcription.appName;
    record.wordCount = countWords(transcription.rawText);
    record.createdAt = now;
    return record;
}

void HistoryNotifier::addTranscription(const NewTranscription &transcription)
{
    if (transcription.rawText.trimmed().isEmpty())
        return;
    const TranscriptionRecord record = makeRecord(transcription);
    // Leaving here on a failed save keeps the record out of the list in memory too.
    if (tryLogged(*logger_, QStringLiteral("Failed to save transcription to history"),
                  [&] { repository_->addRecord(record); }))
        return;
    setState(withRecords(QList<TranscriptionRecord>{record} + state().records));
    logger_->info(QStringLiteral("Saved transcription to history (%1 words, mode: %2)")
                      .arg(record.wordCount)
                      .arg(record.mode));
}

void HistoryNotifier::deleteRecord(const QString &id)
{
    if (tryLogged(*logger_, QStringLiteral("Failed to delete history record"),
                  [&] { repository_->deleteRecord(id); }))
        return;
    QList<TranscriptionRecord> records = state().records;
    records.removeIf([&](const TranscriptionRecord &record) { return record.id == id; });
    // The expansion is cleared only if the deleted record was the expanded one; otherwise the
    // other record stays open.
    setState(
        withRecords(std::move(records)).copyWith({.clearExpandedRecord = state().expandedRecordId == id}));
    logger_->info(QStringLiteral("Deleted history record: ") + id);
}

// Does not use withRecords, which would filter with the previous query. The query and its matches
// are published in one state, so no listener sees one without the other.
void HistoryNotifier::search(const QString &query)
{
    setState(
        state().copyWith({.filteredRecords = filterRecords(state().records, query), .searchQuery = query}));
}

void HistoryNotifier::expandRecord(const QString &id)
{
    setState(state().copyWith({.expandedRecordId = id}));
}

void HistoryNotifier::collapseRecord()
{
    setState(state().copyWith({.clearExpandedRecord = true}));
}

} // namespace orvane
