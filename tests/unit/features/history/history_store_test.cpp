/*
 * Tests the transcription history beneath its page: the JSON form of the records, the repository
 * that loads and saves them, and the notifier that holds the list together with its search,
 * expansion and error. A typical test seeds the store, builds a notifier over it, acts on that,
 * and checks both the notifier's state and what a new repository reads back. The store and a clock
 * that the tests move themselves are shared by all these objects. A notifier loads when it is
 * created, so whatever it should start with has to be stored first.
 */
#include "core/settings/settings_registry.h"
#include "features/history/data/transcription_record_codec.h"
#include "features/history/state/history_providers.h"
#include "unit/features/store_test_fixture.h"

#include <QRegularExpression>

namespace orvane {
namespace {

using namespace std::chrono_literals;

class HistoryStoreTest : public test::StoreTestFixture
{
protected:
    // Each call makes a new repository over the same store, so loading through it after a notifier
    // has acted shows what was stored and not what that notifier remembers.
    std::shared_ptr<HistoryRepository> repository() const
    {
        return std::make_shared<HistoryRepository>(store_, logger_, clock_);
    }
    // Each call makes a separate notifier with its own state, read from the store at that moment.
    // Records saved afterwards do not show in it until loadHistory() is called.
    std::shared_ptr<HistoryNotifier> notifier() const
    {
        return std::make_shared<HistoryNotifier>(repository(), logger_, clock_);
    }
    // Sets only these three fields. The rest keep their defaults, which the codec writes as mode
    // "raw", a word count of 0 and null for the optional fields.
    TranscriptionRecord record(const QString &id, const QString &rawText, const QString &createdAt) const
    {
        TranscriptionRecord r;
        r.id = id;
        r.rawText = rawText;
        r.createdAt = localTime(createdAt);
        return r;
    }
    // Keeps the order of the list, so comparing ids checks the sorting as well as which records
    // are present.
    static QStringList ids(const QList<TranscriptionRecord> &records)
    {
        QStringList result;
        for (const auto &r : records)
            result << r.id;
        return result;
    }
};

TEST_F(HistoryStoreTest, CodecWritesTheDocumentedForm)
{
    // One record has every optional field set and the other has none, so both forms of each field
    // are covered. The times differ too: six fractional digits have to survive, while a whole
    // second is written with three.
    TranscriptionRecord full = record("1741334730250_0a9f3c", "hello world", "2025-03-07T09:05:30.250125");
    full.polishedText = "Hello, world.";
    full.togglesUsed = TranscriptionRecordCodec::encodeToggles(kDefaultAiToggles);
    full.mode = TranscriptionRecord::kModeAiEnhanced;
    full.appContext = "Mail";
    full.wordCount = 2;
    const TranscriptionRecord bare = record("2_000000", "hi", "2025-03-07T09:05:30.000");

    // Comparing the exact text fixes the order of the keys and the explicit nulls. The toggles are
    // JSON kept inside a string, hence the escaped quotes.
    EXPECT_EQ(TranscriptionRecordCodec::encode({full, bare}),
              R"([{"id":"1741334730250_0a9f3c","raw_text":"hello world","polished_text":"Hello, world.",)"
              R"("toggles_used":"{\"removeFillers\":true,\"fixGrammar\":true,\"restructure\":false,)"
              R"(\"formatForContext\":false}","mode":"ai_enhanced","app_context":"Mail","word_count":2,)"
              R"("created_at":"2025-03-07T09:05:30.250125"},)"
              R"({"id":"2_000000","raw_text":"hi","polished_text":null,"toggles_used":null,"mode":"raw",)"
              R"("app_context":null,"word_count":0,"created_at":"2025-03-07T09:05:30.000"}])");
    // The second argument is the time given to records without a usable date. Both records have
    // one, so an empty value does no harm here.
    EXPECT_EQ(TranscriptionRecordCodec::decode(TranscriptionRecordCodec::encode({full, bare}), {}),
              QList<TranscriptionRecord>({full, bare}));
}

TEST_F(HistoryStoreTest, CodecFillsInWhatOlderRecordsLack)
{
    const auto loadTime = clock_->wallNow();
    // The 7 and the "skipped" are not objects and are passed over without failing the list. The
    // four objects cover a creation time that is absent, not a date, a number and empty; each of
    // them falls back to loadTime.
    const QList<TranscriptionRecord> decoded = TranscriptionRecordCodec::decode(
        R"([7, "skipped", {"id":"a","raw_text":"x"},
            {"id":"b","raw_text":"x","word_count":3.9,"created_at":"yesterday","mode":null},
            {"id":"c","raw_text":"x","word_count":1e300,"created_at":12},
            {"id":"d","raw_text":"x","created_at":""}])",
        loadTime);
    ASSERT_EQ(ids(decoded), QStringList({"a", "b", "c", "d"}));
    for (const auto &r : decoded) {
        EXPECT_EQ(r.mode, "raw");
        EXPECT_EQ(r.createdAt, loadTime);
        EXPECT_FALSE(r.polishedText.has_value());
    }
    // An absent count becomes 0, 3.9 is cut to 3 and not rounded to 4, and 1e300 is held at the
    // largest int.
    EXPECT_EQ(decoded[0].wordCount, 0);
    EXPECT_EQ(decoded[1].wordCount, 3);
    EXPECT_EQ(decoded[2].wordCount, std::numeric_limits<int>::max());
}

TEST_F(HistoryStoreTest, CodecRefusesTheWholeListForOneUnreadableRecord)
{
    // In order: broken JSON, an object where the list should be, a second record without an id, a
    // polished text that is a number, and a word count that is a string. A good first record does
    // not rescue the list, unlike entries that are no objects at all, which are skipped.
    for (const char *text : {"{", R"({"id":"a"})", R"([{"id":"a","raw_text":"x"},{"raw_text":"y"}])",
                             R"([{"id":"a","raw_text":"x","polished_text":5}])",
                             R"([{"id":"a","raw_text":"x","word_count":"3"}])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TranscriptionRecordCodec::decode(QString::fromUtf8(text), {}), std::exception);
    }
}

TEST_F(HistoryStoreTest, PreviewShowsTheFirstLineOfTheFinalText)
{
    const QString grin = QStringLiteral("😀");
    // Polished text wins over raw, and only the first line counts: when that line is blank the
    // preview is empty and does not move on to the second. Up to 80 UTF-16 units are shown whole.
    // The emoji takes two units, the 80th and 81st, so cutting at 80 would split it; it is dropped
    // entirely and 79 letters remain before the dots.
    const struct
    {
        QString raw;
        std::optional<QString> polished;
        QString preview;
    } cases[] = {
        {"raw text", std::nullopt, "raw text"},
        {"raw text", "Polished.\nSecond line", "Polished."},
        {"", std::nullopt, ""},
        {"  \n second", std::nullopt, ""},
        {"  padded  \r\nnext", std::nullopt, "padded"},
        {QString(80, 'a'), std::nullopt, QString(80, 'a')},
        {QString(81, 'a'), std::nullopt, QString(80, 'a') + "..."},
        {QString(79, 'a') + grin + "b", std::nullopt, QString(79, 'a') + "..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        TranscriptionRecord r = record("1", c.raw, "2025-03-07T09:05:30.000");
        r.polishedText = c.polished;
        EXPECT_EQ(r.preview(), c.preview);
    }

    // The mode alone is not enough: a record counts as AI-enhanced only when it also has a
    // polished text, and a quick note with a polished text does not count.
    TranscriptionRecord r = record("1", "x", "2025-03-07T09:05:30.000");
    r.mode = TranscriptionRecord::kModeAiEnhanced;
    EXPECT_FALSE(r.isAiEnhanced());
    r.polishedText = "X.";
    EXPECT_TRUE(r.isAiEnhanced());
    r.mode = TranscriptionRecord::kModeQuickNote;
    EXPECT_FALSE(r.isAiEnhanced());
}

TEST_F(HistoryStoreTest, AddingRecordsWhatTheDictationProduced)
{
    const QString defaultToggles
        = R"({"removeFillers":true,"fixGrammar":true,"restructure":false,"formatForContext":false})";
    // A cleaned text equal to the raw one is treated as no cleaning: the mode is "raw", and
    // neither the polished text nor the toggles are kept. A mode given in the input, as for the
    // quick note, is not replaced even though the text was polished.
    const struct
    {
        const char *what;
        NewTranscription input;
        QString mode;
        std::optional<QString> polished;
        std::optional<QString> toggles;
    } cases[] = {
        {"raw dictation", {.appName = "Mail", .rawText = "hello there"}, "raw", std::nullopt, std::nullopt},
        {"cleaned up",
         {.polishedText = "Hello there.", .rawText = "hello there", .toggles = kDefaultAiToggles},
         "ai_enhanced",
         "Hello there.",
         defaultToggles},
        {"came back unchanged",
         {.polishedText = "hello there", .rawText = "hello there", .toggles = kDefaultAiToggles},
         "raw",
         std::nullopt,
         std::nullopt},
        {"quick note stays a quick note",
         {.mode = "quick_note", .polishedText = "Hi.", .rawText = "hi"},
         "quick_note",
         "Hi.",
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The store is kept between cases, so each new notifier loads the records of the earlier
        // ones and `before` runs from 0 to 3.
        auto history = notifier();
        const auto before = history->state().records.size();
        // Gives each case a creation time of its own. The time also forms the first part of the
        // id, and newer records sort first on the next load.
        clock_->advance(1ms);
        history->addTranscription(c.input);

        ASSERT_EQ(history->state().records.size(), before + 1);
        const TranscriptionRecord added = history->state().records.first();
        EXPECT_EQ(added.mode, c.mode);
        EXPECT_EQ(added.polishedText, c.polished);
        EXPECT_EQ(added.togglesUsed, c.toggles);
        EXPECT_EQ(added.appContext, c.input.appName);
        EXPECT_EQ(added.rawText, c.input.rawText);
        EXPECT_EQ(added.createdAt, clock_->wallNow());
        const auto millis
            = std::chrono::duration_cast<std::chrono::milliseconds>(clock_->wallNow().time_since_epoch())
                  .count();
        // The id is the creation time in milliseconds since the epoch, an underscore and six
        // lowercase hex digits. The digits are not known beforehand, so only their form is
        // checked.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^%1_[0-9a-f]{6}$").arg(millis)).match(added.id).hasMatch())
            << added.id.toStdString();
        // Compares the whole record as read back, which shows that the addition was saved at the
        // front of the stored list as well.
        EXPECT_EQ(repository()->loadHistory().first(), added);
    }
}

TEST_F(HistoryStoreTest, CountsWordsAndIgnoresBlankDictations)
{
    auto history = notifier();
    // Text made only of whitespace leaves no trace: no record, no write to the store and no log
    // entry.
    history->addTranscription({.rawText = " \n\t "});
    EXPECT_TRUE(history->state().records.isEmpty());
    EXPECT_FALSE(store_->contains(settings::history.key));
    EXPECT_TRUE(logger_->entries.isEmpty());

    // Tabs, line breaks and the no-break space U+00A0 separate words just as spaces do, and the
    // padding at both ends adds none, so this counts as 4.
    history->addTranscription({.rawText = "  one\ttwo \n three\u00a0four  "});
    EXPECT_EQ(history->state().records.first().wordCount, 4);
    EXPECT_EQ(infos(), QStringList{"INFO Saved transcription to history (4 words, mode: raw)"});
}

TEST_F(HistoryStoreTest, StoresTheNewestFiveHundred)
{
    // The ids run from "500" at the front to "1" at the end. All have the same date, so which
    // record is oldest depends on its position alone.
    QList<TranscriptionRecord> full;
    for (int i = 500; i >= 1; --i)
        full << record(QString::number(i), "words", "2025-01-01T00:00:00.000");
    // This saves 501 records, and the last one, "extra", is the one cut.
    repository()->saveHistory(full
                              + QList<TranscriptionRecord>{record("extra", "x", "2024-01-01T00:00:00.000")});
    EXPECT_EQ(repository()->loadHistory(), full);

    auto history = notifier();
    history->addTranscription({.rawText = "the 501st"});

    // The new record makes 501 again, so "1" falls off the end of what is stored and "2" becomes
    // the last.
    const QList<TranscriptionRecord> stored = repository()->loadHistory();
    ASSERT_EQ(stored.size(), 500);
    EXPECT_EQ(stored.first().rawText, "the 501st");
    EXPECT_EQ(stored.last().id, "2");
    EXPECT_EQ(history->state().records.size(), 501) << "the in-memory list is not cut during a run";
}

TEST_F(HistoryStoreTest, LoadsNewestFirstByCreationTime)
{
    // The saved order is neither newest first nor oldest first, so the expected order can only
    // come from sorting by creation time.
    repository()->saveHistory({record("mid", "b", "2025-02-01T00:00:00.000"),
                               record("old", "a", "2025-01-01T00:00:00.000"),
                               record("new", "c", "2025-03-01T00:00:00.000")});
    auto history = notifier();
    EXPECT_EQ(ids(history->state().records), QStringList({"new", "mid", "old"}));
    EXPECT_EQ(ids(history->state().filteredRecords), QStringList({"new", "mid", "old"}));
    EXPECT_FALSE(history->state().isLoading);
}

TEST_F(HistoryStoreTest, SearchIgnoresCaseAndLooksAtTheCleanedTextAndTheApplication)
{
    TranscriptionRecord mail = record("mail", "quarterly numbers", "2025-03-03T00:00:00.000");
    mail.appContext = "Thunderbird Mail";
    TranscriptionRecord polished = record("polished", "um the plan", "2025-03-02T00:00:00.000");
    polished.polishedText = "The Plan";
    const TranscriptionRecord plain = record("plain", "lunch plans ", "2025-03-01T00:00:00.000");
    repository()->saveHistory({mail, polished, plain});
    auto history = notifier();

    // The query is matched as typed, without trimming: "plans " finds the raw text that ends in a
    // space, while "plan " finds nothing, because "plan" is followed by an "s" there and ends the
    // text in the other record. "MAIL" matches through the application name.
    const struct
    {
        QString query;
        QStringList matching;
    } cases[] = {
        {"", {"mail", "polished", "plain"}},
        {"MAIL", {"mail"}},
        {"the plan", {"polished"}},
        {"plan", {"polished", "plain"}},
        {"plans ", {"plain"}},
        {"plan ", {}},
        {"nothing", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        history->search(c.query);
        EXPECT_EQ(history->state().searchQuery, c.query);
        EXPECT_EQ(ids(history->state().filteredRecords), c.matching);
        EXPECT_EQ(history->state().records.size(), 3);
    }

    // Additions and deletions keep the filter of the current query.
    history->search("lunch");
    // "lunch" matched one record; this addition makes two and the deletion leaves one, all without
    // another call of search().
    history->addTranscription({.rawText = "lunch again"});
    EXPECT_EQ(history->state().filteredRecords.size(), 2);
    history->deleteRecord("plain");
    EXPECT_EQ(history->state().filteredRecords.size(), 1);
}

TEST_F(HistoryStoreTest, DeletingRemovesTheRecordAndItsExpansion)
{
    repository()->saveHistory(
        {record("a", "x", "2025-03-02T00:00:00.000"), record("b", "y", "2025-03-01T00:00:00.000")});
    auto history = notifier();
    history->expandRecord("a");
    // Deleting a different record must leave the expansion alone; only deleting the expanded one
    // clears it.
    history->deleteRecord("b");
    EXPECT_EQ(history->state().expandedRecordId, QString("a"));
    history->deleteRecord("a");
    EXPECT_FALSE(history->state().expandedRecordId.has_value());
    EXPECT_TRUE(history->state().records.isEmpty());
    EXPECT_TRUE(repository()->loadHistory().isEmpty());
    EXPECT_EQ(infos(), QStringList({"INFO Deleted history record: b", "INFO Deleted history record: a"}));

    history->expandRecord("x");
    history->collapseRecord();
    EXPECT_FALSE(history->state().expandedRecordId.has_value());
}

TEST_F(HistoryStoreTest, StoreFailuresLeaveTheStateAsItWas)
{
    repository()->saveHistory({record("a", "x", "2025-03-02T00:00:00.000")});
    auto history = notifier();
    const HistoryState before = history->state();
    // Set after the notifier has loaded, so that loading works and only the two saves below fail.
    failWritesOf(settings::history.key);

    history->addTranscription({.rawText = "lost"});
    history->deleteRecord("a");

    // Compares the whole state, so a failed save may not change the error field, the filter or the
    // expansion either.
    EXPECT_EQ(history->state(), before);
    EXPECT_EQ(errors().filter(QRegularExpression("^ERROR ")),
              QStringList({"ERROR Failed to save transcription to history",
                           "ERROR Failed to delete history record"}));
}

TEST_F(HistoryStoreTest, ALoadFailureIsRecordedUntilALoadSucceeds)
{
    // A bool where the history text belongs makes the read itself fail. That sets the error,
    // unlike a text that can be read but not decoded.
    store_->setBool(settings::history.key, true);
    auto history = notifier();
    EXPECT_FALSE(history->state().isLoading);
    ASSERT_TRUE(history->state().error.has_value());
    EXPECT_EQ(errors().first(), "ERROR Failed to load history");

    // With the key gone there is nothing to read, which counts as a successful load and so clears
    // the error.
    store_->remove(settings::history.key);
    history->loadHistory();
    EXPECT_FALSE(history->state().error.has_value());
}

TEST_F(HistoryStoreTest, AnUnreadableListIsKeptAsideNotOverwritten)
{
    // The object as polished_text makes the codec refuse the list, although the JSON itself is
    // valid.
    const QString unreadable = R"([{"id":"a","raw_text":"my words","polished_text":{}}])";
    store_->setText(settings::history.key, unreadable);
    auto history = notifier();
    EXPECT_TRUE(history->state().records.isEmpty());
    EXPECT_FALSE(history->state().error.has_value());

    // This save replaces the value under the history key, so the old text survives only because it
    // was copied to the aside key.
    history->addTranscription({.rawText = "new words"});
    ASSERT_EQ(repository()->loadHistory().size(), 1);
    EXPECT_EQ(store_->getText(asideKey(settings::history.key)), unreadable);
    // The history is loaded again after the addition, yet there is one warning, since the key by
    // then holds a readable list.
    EXPECT_EQ(warnings().size(), 1);
}

TEST_F(HistoryStoreTest, MigratesTheLegacyKeyUncheckedOnlyWhenTheCurrentOneIsAbsent)
{
    const QString legacy = TranscriptionRecordCodec::encode({record("old", "x", "2024-01-01T00:00:00.000")});
    const QString current = TranscriptionRecordCodec::encode({record("new", "y", "2025-01-01T00:00:00.000")});
    // A legacy list is taken over only when the current key has none; with both present the legacy
    // one is neither read nor removed. The text "nope" is moved without being decoded, and only
    // the read that follows finds it unreadable and puts it aside.
    checkMigration(
        settings::history.key, settings::history.legacyKey, settings::history.key,
        {
            {"legacy only", legacy, std::nullopt, {"old"}, true, std::nullopt, std::nullopt},
            {"both: the legacy key is left untouched", legacy, current, {"new"}, false, legacy, std::nullopt},
            {"empty legacy", "", std::nullopt, {}, false, std::nullopt, std::nullopt},
            {"unreadable legacy is copied, then kept aside when read",
             "nope",
             std::nullopt,
             {},
             false,
             std::nullopt,
             "nope"},
        },
        [&] { return ids(repository()->loadHistory()); });
}

TEST_F(HistoryStoreTest, TheProviderLoadsOnCreation)
{
    // Saved before the container first reads the provider: the test never calls loadHistory() on
    // the notifier, so the record can only come from its creation.
    repository()->saveHistory({record("a", "x", "2025-03-02T00:00:00.000")});
    ProviderContainer container(overrides());
    EXPECT_EQ(ids(container.read(historyProvider)->state().records), QStringList{"a"});
}

} // namespace
} // namespace orvane
