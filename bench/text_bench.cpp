// Costs of the text routines run on every dictation: the word difference shown after polishing (with
// the bytes its table holds and the peak heap use of one call), snippet expansion with a full snippet
// list, and building the cleanup prompt.
#include "core/utils/lcs_bit_table.h"
#include "core/utils/snippet_expansion.h"
#include "core/utils/word_diff.h"
#include "services/llm/prompt_builder.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <random>

// Heap accounting for the whole program, so a benchmark can report the peak bytes one call holds.
namespace {
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
} // namespace

void *operator new(std::size_t size)
{
    void *block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    const std::size_t now = liveBytes += malloc_usable_size(block);
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) { }
    return block;
}

void operator delete(void *block) noexcept
{
    if (!block)
        return;
    liveBytes -= malloc_usable_size(block);
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

using namespace orvane;

// A dictation-like text of `count` words over a vocabulary of a few hundred words.
QStringList randomWords(std::mt19937 &random, int count)
{
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(1, 9);
    QStringList vocabulary;
    for (int k = 0; k < 400; ++k) {
        QString word;
        for (int n = length(random); n > 0; --n)
            word += QChar(letter(random));
        vocabulary.append(word);
    }
    std::uniform_int_distribution<int> pick(0, static_cast<int>(vocabulary.size()) - 1);
    QStringList words;
    for (int k = 0; k < count; ++k)
        words.append(vocabulary.at(pick(random)));
    return words;
}

// The same text after cleanup: about one word in ten dropped, replaced or added.
QStringList edited(std::mt19937 &random, const QStringList &words)
{
    std::uniform_int_distribution<int> roll(0, 29);
    QStringList result;
    for (const QString &word : words) {
        switch (roll(random)) {
        case 0: break; // dropped
        case 1: result.append(word.toUpper() + QLatin1Char(',')); break; // replaced
        case 2: result << word << QStringLiteral("and"); break; // added
        default: result.append(word);
        }
    }
    return result;
}

void BM_ComputeWordDiff(benchmark::State &state)
{
    std::mt19937 random(7);
    const QStringList oldWords = randomWords(random, static_cast<int>(state.range(0)));
    const QString oldText = oldWords.join(QLatin1Char(' '));
    const QString newText = edited(random, oldWords).join(QLatin1Char(' '));

    std::size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = liveBytes.load();
        peakBytes = before;
        state.ResumeTiming();
        benchmark::DoNotOptimize(computeWordDiff(oldText, newText));
        peak = std::max(peak, peakBytes.load() - before);
    }

    // The table alone, for words numbered as the difference numbers them (lower-cased).
    std::vector<int> a;
    std::vector<int> b;
    QHash<QString, int> ids;
    const auto number = [&](const QString &text, std::vector<int> &out) {
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString key = word.toLower();
            if (!ids.contains(key))
                ids.insert(key, static_cast<int>(ids.size()));
            out.push_back(ids.value(key));
        }
    };
    number(oldText, a);
    number(newText, b);
    state.counters["old_words"] = static_cast<double>(a.size());
    state.counters["new_words"] = static_cast<double>(b.size());
    state.counters["table_bytes"] = static_cast<double>(LcsBitTable(a, b).byteSize());
    state.counters["plain_table_bytes"]
        = static_cast<double>((a.size() + 1) * (b.size() + 1) * sizeof(std::uint32_t));
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_ComputeWordDiff)->Arg(2'000)->Arg(5'000)->Unit(benchmark::kMillisecond);

void BM_ExpandSnippets(benchmark::State &state)
{
    std::mt19937 random(11);
    QStringList words = randomWords(random, 1'000);
    QList<Snippet> snippets;
    for (int k = 0; k < 50; ++k) {
        const QString trigger = QStringLiteral("snip%1 %2").arg(k).arg(words.at(k));
        snippets.append({.id = QString::number(k),
                         .trigger = trigger,
                         .content = QStringLiteral("expanded text %1").arg(k)});
        words[k * 20] = trigger; // every trigger is said once
    }
    const QString text = words.join(QLatin1Char(' '));
    for (auto _ : state)
        benchmark::DoNotOptimize(expandSnippets(text, snippets));
}
BENCHMARK(BM_ExpandSnippets)->Unit(benchmark::kMicrosecond);

void BM_BuildSystemPrompt(benchmark::State &state)
{
    // A known application is found early; an unknown one is tested against every keyword.
    const QString appName
        = state.range(0) == 0 ? QStringLiteral("Visual Studio Code") : QStringLiteral("Finder");
    const QString instructions = QStringLiteral("Use British spelling. Keep my paragraphs as they are.");
    for (auto _ : state)
        benchmark::DoNotOptimize(PromptBuilder::buildSystemPrompt(kDefaultAiToggles, appName, instructions));
}
BENCHMARK(BM_BuildSystemPrompt)->ArgName("unknown_app")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
