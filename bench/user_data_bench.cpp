// The user-data stores on the dictation path and in the library screens: loading the full history (500
// records: read, decode, sort), recording one dictation into it (read, insert, write 500 records), and
// appending a dictation to the active note of a full notes store (50 notes). Each runs over a real
// preference store (SQLite, full sync) in a temporary folder, with the real file logger.
#include "core/logging/file_logger.h"
#include "features/history/state/history_notifier.h"
#include "features/notes/state/notes_notifier.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;
using namespace std::chrono_literals;

constexpr int kFullHistory = 500;
constexpr int kFullNotes = 50;

// What every benchmark stands on: a preference store and a logger in a folder of their own.
struct Bench
{
    QTemporaryDir dir;
    std::shared_ptr<SystemClock> clock = std::make_shared<SystemClock>();
    std::shared_ptr<FileLogger> logger
        = std::make_shared<FileLogger>(dir.path(), clock, [](const QString &) {});
    std::shared_ptr<PreferenceStore> store
        = std::make_shared<PreferenceStore>(dir.path() + "/preferences.sqlite", logger, clock);

    Bench() { QCoreApplication::processEvents(); } // opens the log file, as in the running app
};

// A dictation of about two sentences, cleaned up, as the history keeps most of them (about 500 bytes).
TranscriptionRecord typicalRecord(int i, Clock::WallTime createdAt)
{
    TranscriptionRecord record;
    record.id = QStringLiteral("%1_%2").arg(1741334730250LL + i).arg(i % 0xffffff, 6, 16, QLatin1Char('0'));
    record.rawText
        = QStringLiteral("so um I think we should move the quarterly review to thursday because the "
                         "numbers from finance are not ready yet and uh %1 people are out")
              .arg(i);
    record.polishedText
        = QStringLiteral("I think we should move the quarterly review to Thursday, because the "
                         "numbers from finance are not ready yet and %1 people are out.")
              .arg(i);
    record.togglesUsed = QStringLiteral(
        R"({"removeFillers":true,"fixGrammar":true,"restructure":false,"formatForContext":false})");
    record.mode = TranscriptionRecord::kModeAiEnhanced;
    record.appContext = QStringLiteral("Thunderbird");
    record.wordCount = 27;
    record.createdAt = createdAt;
    return record;
}

void fillHistory(const Bench &bench)
{
    QList<TranscriptionRecord> records;
    for (int i = 0; i < kFullHistory; ++i)
        records << typicalRecord(i, bench.clock->wallNow() - std::chrono::minutes(i));
    HistoryRepository(bench.store, bench.logger, bench.clock).saveHistory(records);
}

void BM_HistoryLoad(benchmark::State &state)
{
    Bench bench;
    fillHistory(bench);
    for (auto _ : state) {
        // A repository of its own each time: the first load after start decodes; later reads of an
        // unchanged text are answered from the repository's last known list.
        const HistoryNotifier history(
            std::make_shared<HistoryRepository>(bench.store, bench.logger, bench.clock), bench.logger,
            bench.clock);
        if (history.state().records.size() != kFullHistory)
            state.SkipWithError("the history did not load");
    }
}
BENCHMARK(BM_HistoryLoad)->Unit(benchmark::kMillisecond);

void BM_HistoryAddTranscription(benchmark::State &state)
{
    Bench bench;
    fillHistory(bench);
    const auto repository = std::make_shared<HistoryRepository>(bench.store, bench.logger, bench.clock);
    auto history = std::make_unique<HistoryNotifier>(repository, bench.logger, bench.clock);
    const NewTranscription dictation = {.appName = QStringLiteral("Thunderbird"),
                                        .polishedText = QStringLiteral("Let's meet on Thursday at ten."),
                                        .rawText = QStringLiteral("lets meet on thursday at ten"),
                                        .toggles = kDefaultAiToggles};
    for (auto _ : state) {
        history->addTranscription(dictation);
        if (state.iterations() % 50 == 0) {
            state.PauseTiming();
            // A run adds tens of dictations, not thousands: start again from the stored 500.
            history = std::make_unique<HistoryNotifier>(repository, bench.logger, bench.clock);
            QCoreApplication::processEvents(); // lets the logger write its lines, as the app's loop does
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HistoryAddTranscription)->Unit(benchmark::kMillisecond);

void BM_NotesAppendToActiveNote(benchmark::State &state)
{
    Bench bench;
    NotesNotifier notes(
        std::make_shared<NotesRepository>(bench.store, bench.logger, bench.clock, bench.dir.path()),
        bench.logger, bench.clock);
    const QString page = QString(2000, QLatin1Char('x'));
    for (int i = 0; i < kFullNotes; ++i) {
        notes.createNote();
        notes.appendToActiveNote(page);
    }
    const QString dictation = QStringLiteral("Remember to send the slides to Ana before the review.");
    for (auto _ : state) {
        notes.appendToActiveNote(dictation);
        if (state.iterations() % 100 == 0) {
            state.PauseTiming();
            notes.updateActiveNoteContent(page); // keeps the note at a typical length
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NotesAppendToActiveNote)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
