// Costs on the dictation path that the foundation adds: one log call, and saving or reading a setting
// as large as a full history (500 records of JSON, about 250 KB).
#include "core/logging/file_logger.h"
#include "core/storage/preference_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

// Swallows every entry, so the preference benchmarks time the store and not the writing of log
// lines.
class NullLogger final : public AppLogger
{
public:
    void debug(const QString &) override { }
    void info(const QString &) override { }
    void warning(const QString &, const std::optional<QString> &, const std::optional<QString> &) override { }
    void error(const QString &, const std::optional<QString> &, const std::optional<QString> &) override { }
};

void BM_LoggerInfo(benchmark::State &state)
{
    // Declared before the logger and so destroyed after it: the folder is removed only once the
    // logger is gone.
    QTemporaryDir dir;
    FileLogger logger(dir.path(), std::make_shared<SystemClock>(), [](const QString &) {});
    QCoreApplication::processEvents(); // opens the file, so entries are buffered as in the running app
    for (auto _ : state) {
        logger.info(QStringLiteral("STT: Received result (isFinal: true)"));
        if (state.iterations() % 1000 == 0) {
            // The clock stands still while the event loop turns, which keeps the work done there
            // out of the cost of a log call.
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LoggerInfo);

void BM_PreferenceSetText(benchmark::State &state)
{
    QTemporaryDir dir;
    PreferenceStore store(dir.path() + "/preferences.sqlite", std::make_shared<NullLogger>(),
                          std::make_shared<SystemClock>());
    const QString value(static_cast<qsizetype>(state.range(0)), QLatin1Char('x'));
    for (auto _ : state)
        store.setText(QStringLiteral("orvane_history"), value);
    // Counts one byte per character, which fits the UTF-8 size of a text made only of "x": a save
    // of 250,000 characters adds 250,000 bytes.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// The small text shows the fixed cost of a save, the large one how the cost grows with size.
BENCHMARK(BM_PreferenceSetText)->Arg(1'000)->Arg(250'000)->Unit(benchmark::kMillisecond);

void BM_PreferenceGetText(benchmark::State &state)
{
    QTemporaryDir dir;
    PreferenceStore store(dir.path() + "/preferences.sqlite", std::make_shared<NullLogger>(),
                          std::make_shared<SystemClock>());
    // Stored once before the timed loop, so each read finds the full text. DoNotOptimize then
    // keeps the compiler from dropping reads whose result nobody uses.
    store.setText(QStringLiteral("orvane_history"), QString(250'000, QLatin1Char('x')));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getText(QStringLiteral("orvane_history")));
}
BENCHMARK(BM_PreferenceGetText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Takes the library's own flags out of argc and argv, and has to come before the run for
    // filters and formats to apply.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
