// A kill of the process in the middle of a burst of saves must leave every store readable, holding the
// saves that finished, in order: a prefix of the burst.
#include "features/dictionary/state/dictionary_notifier.h"
#include "features/history/state/history_notifier.h"
#include "features/notes/state/notes_notifier.h"
#include "features/presets/state/presets_notifier.h"
#include "features/snippets/state/snippets_notifier.h"
#include "unit/features/store_test_fixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <csignal>
#include <iostream>
#include <thread>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// The most steps a burst can take. It lies well above the 50 snippets and 100 terms that the
// checks below expect at most, so a long burst also runs past those limits.
constexpr int kIterations = 400;

// For example, "term" and 7 give "term7". The same function builds the saved values and the
// expected ones.
QString numbered(const char *prefix, int i)
{
    return QLatin1String(prefix) + QString::number(i);
}

class UserDataCrashTest : public test::StoreTestFixture
{
protected:
    // Runs in the forked child: one save to every store per step, until `killAfter` has passed.
    [[noreturn]] void burstUntilKilled(std::chrono::milliseconds killAfter)
    {
        // SIGKILL cannot be caught and ends the whole process, so no destructor or final flush
        // runs. The thread is detached because destroying a joinable one would terminate the
        // process in a different way.
        std::thread([killAfter] {
            std::this_thread::sleep_for(killAfter);
            std::raise(SIGKILL);
        }).detach();

        SnippetsNotifier snippets(std::make_shared<SnippetsRepository>(store_, logger_, clock_), logger_,
                                  clock_);
        DictionaryNotifier dictionary(std::make_shared<DictionaryRepository>(store_, logger_, clock_),
                                      logger_);
        HistoryNotifier history(std::make_shared<HistoryRepository>(store_, logger_, clock_), logger_,
                                clock_);
        NotesNotifier notes(notesRepository(), logger_, clock_);
        PresetsNotifier presets(std::make_shared<PresetsRepository>(store_, logger_, clock_), logger_, clock_,
                                [](const AiToggles &) {});
        // The appends below need an active note. A kill before this line leaves no note at all,
        // which the test accepts.
        notes.createNote();
        for (int i = 1; i <= kIterations; ++i) {
            // Gives each step its own time.
            clock_->advance(1ms);
            // The order of these five saves matters: the bounds at the end of the test are derived
            // from it.
            snippets.addSnippet(numbered("t", i), QStringLiteral("content"));
            dictionary.addTerm(numbered("term", i));
            history.addTranscription({.rawText = numbered("w", i)});
            notes.appendToActiveNote(QString::number(i));
            presets.saveAsPreset(numbered("p", i), {});
        }
        // Reached when all steps finish before the timer fires. The child then kills itself, so
        // the parent sees the same signal either way.
        std::raise(SIGKILL);
        // `raise()` may return as far as the compiler knows, and a [[noreturn]] function must not.
        std::abort();
    }

    // Built anew on each call, because the test replaces `store_` and a kept repository would
    // still use the old one.
    std::shared_ptr<NotesRepository> notesRepository() const
    {
        return std::make_shared<NotesRepository>(store_, logger_, clock_, dir_.path());
    }

    // How many steps a store's list holds, after checking it is exactly the first that many.
    template<typename T, typename Name>
    static int prefixLength(const QList<T> &items, const char *prefix, Name name, bool newestFirst = false)
    {
        for (qsizetype i = 0; i < items.size(); ++i) {
            // With three items the first must be step 3 when the newest comes first, and step 1
            // otherwise.
            const qsizetype step = newestFirst ? items.size() - i : i + 1;
            EXPECT_EQ(name(items[i]), numbered(prefix, static_cast<int>(step))) << "entry " << i;
        }
        return static_cast<int>(items.size());
    }

    int keysKeptAside() const
    {
        int count = 0;
        {
            // The inner block destroys the query and the connection before `removeDatabase()`,
            // which must not be called while either is in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "crash-test-check");
            db.setDatabaseName(store_->path());
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec("SELECT COUNT(*) FROM preferences WHERE key LIKE '%unreadable%'"));
            if (query.next())
                count = query.value(0).toInt();
        }
        QSqlDatabase::removeDatabase("crash-test-check");
        return count;
    }
};

using UserDataCrashDeathTest = UserDataCrashTest;

// For each delay a forked child writes until it is killed, then the parent reopens the store and
// compares how far each list got. GoogleTest runs suites whose name ends in DeathTest before the
// others.
TEST_F(UserDataCrashDeathTest, AKillMidBurstLeavesEveryStoreReadableWithAPrefixOfTheSaves)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // forked, so the child writes into this test's folder
    for (const auto killAfter : {30ms, 120ms, 350ms, 800ms, 1500ms}) {
        SCOPED_TRACE(testing::Message() << "killed after " << killAfter.count() << " ms");
        // Each round starts from an empty folder. The old store is released first, so its files
        // are not removed under an open connection.
        store_.reset();
        ASSERT_TRUE(QDir(dir_.path()).removeRecursively() && QDir().mkpath(dir_.path()));
        store_ = openStore();
        logger_->entries.clear();

        // The burst runs only in the child, so its notifiers, clock and log entries never reach
        // the parent. What the two share is the files in the folder.
        EXPECT_EXIT(burstUntilKilled(killAfter), testing::KilledBySignal(SIGKILL), "");

        store_ = openStore(); // a fresh connection, as the next start would have
        const int history = prefixLength(
            HistoryRepository(store_, logger_, clock_).loadHistory(), "w",
            [](const TranscriptionRecord &r) { return r.rawText; }, true);
        const int snippets = prefixLength(SnippetsRepository(store_, logger_, clock_).load(), "t",
                                          [](const Snippet &s) { return s.trigger; });
        const int terms = prefixLength(DictionaryRepository(store_, logger_, clock_).load(), "term",
                                       [](const QString &term) { return term; });
        QList<Preset> presets = PresetsRepository(store_, logger_, clock_).load();
        // The built-in presets come first in the list and are not part of the burst, so they are
        // checked and taken off. An early kill may leave fewer than three entries.
        if (presets.size() >= 3) {
            EXPECT_EQ(presets.mid(0, 3), builtInPresets());
            presets.remove(0, 3);
        }
        const int savedPresets = prefixLength(presets, "p", [](const Preset &p) { return p.name; });
        const QList<Note> notes = notesRepository()->loadNotes();
        ASSERT_LE(notes.size(), 1);
        // Splitting an empty text gives one empty line, which would be counted as a first step, so
        // that case is handled apart.
        const QStringList lines = notes.isEmpty() || notes.first().content.isEmpty()
            ? QStringList()
            : notes.first().content.split('\n');
        const int appended = prefixLength(lines, "", [](const QString &line) { return line; });

        // Each step saves snippets, terms, history, notes and presets in this order, so the stores
        // stopped at most one step apart.
        EXPECT_LE(savedPresets, appended);
        // History is saved before the note within a step. A kill between the two in step 7 leaves
        // history at 7 and both notes and presets at 6, the widest gap allowed.
        EXPECT_LE(appended, history);
        EXPECT_LE(history, savedPresets + 1);
        // Snippets are saved before history, so they may be one step ahead, up to their limit of
        // 50. With 30 in history there are 30 or 31 snippets, and with 200 there are 50.
        EXPECT_TRUE(snippets == std::min(history, 50) || snippets == std::min(history + 1, 50)) << snippets;
        EXPECT_TRUE(terms == std::min(history, 100) || terms == std::min(history + 1, 100)) << terms;
        EXPECT_EQ(keysKeptAside(), 0);
        // The log was cleared at the start of the round, so a warning here comes from the parent
        // opening or loading the stores.
        EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
        std::cout << "[ info     ] killed after " << killAfter.count() << " ms: " << history << " of "
                  << kIterations << " steps stored\n";
    }
}

} // namespace
} // namespace orvane
