/*
 * Drives a list of trigger phrases and texts through its JSON codec, its repository and the
 * notifier that applies the rules, with no screen involved. A notifier loads the list when it is
 * built, keeps it in state() and saves it after a change; a repository built later reads back what
 * was saved. The objects of one test share store_, logger_ and clock_, so comparing state() with
 * repository()->load() sets memory against the store. Ids come from the clock, which stands still
 * until moved, so it has to be advanced between two adds.
 */
#include "core/settings/settings_registry.h"
#include "core/storage/undecodable_data_error.h"
#include "features/snippets/data/snippet_codec.h"
#include "features/snippets/state/snippets_providers.h"
#include "unit/features/store_test_fixture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

class SnippetsStoreTest : public test::StoreTestFixture
{
protected:
    // A new repository over the same store_ on each call, so load() shows what was really saved
    // and not what some notifier still holds.
    std::shared_ptr<SnippetsRepository> repository() const
    {
        return std::make_shared<SnippetsRepository>(store_, logger_, clock_);
    }
    // Each notifier gets its own repository and starts from the stored list. Calling this twice in
    // a test therefore plays a restart of the program.
    std::shared_ptr<SnippetsNotifier> notifier() const
    {
        return std::make_shared<SnippetsNotifier>(repository(), logger_, clock_);
    }
    // Adds and moves the clock on, so each snippet gets an id of its own.
    bool add(SnippetsNotifier &snippets, const QString &trigger,
             const QString &content = QStringLiteral("text"))
    {
        // The id is the clock's time in whole milliseconds, so 1 ms is the smallest step that
        // changes it. Without it two adds would share an id, and updating or removing by id could
        // not tell them apart.
        clock_->advance(1ms);
        return snippets.addSnippet(trigger, content);
    }
    // Keeps the order of the list, so comparisons made with it check positions as well as names.
    static QStringList triggers(const QList<Snippet> &snippets)
    {
        QStringList result;
        for (const auto &snippet : snippets)
            result << snippet.trigger;
        return result;
    }
};

TEST_F(SnippetsStoreTest, CodecWritesTheDocumentedFormAndReadsItBack)
{
    // The content holds a line break and quotes, the characters JSON has to escape.
    const Snippet snippet{"1741334730250", "sig", "Best,\n\"Ann\"", localTime("2025-03-07T09:05:30.250")};
    const QString text = SnippetCodec::encode({snippet});
    // Compares the exact text, which fixes the key order, the lack of spaces and the three-digit
    // fraction. Inside the raw string \n is a backslash and an n, as JSON writes a line break.
    EXPECT_EQ(text,
              R"([{"id":"1741334730250","trigger":"sig","content":"Best,\n\"Ann\"",)"
              R"("createdAt":"2025-03-07T09:05:30.250"}])");
    EXPECT_EQ(SnippetCodec::decode(text), QList<Snippet>{snippet});

    // Microseconds must survive too: .250 is written with three digits, .250125 with six. The
    // trigger adds text outside ASCII to the round trip.
    const Snippet precise{"1", "émoji 😀", "x", localTime("2025-03-07T09:05:30.250125")};
    EXPECT_TRUE(SnippetCodec::encode({precise}).contains(R"("createdAt":"2025-03-07T09:05:30.250125")"));
    EXPECT_EQ(SnippetCodec::decode(SnippetCodec::encode({precise})), QList<Snippet>{precise});
    EXPECT_EQ(SnippetCodec::decode("[]"), QList<Snippet>{});
}

TEST_F(SnippetsStoreTest, CodecRefusesTheWholeListForOneBadEntry)
{
    const QString good = R"({"id":"1","trigger":"a","content":"b","createdAt":"2025-03-07T09:05:30.250"})";
    // In order: no JSON at all, an object where the array belongs, an entry that is no object, a
    // numeric id, a missing content, a null content and a date that does not parse.
    const char *cases[] = {
        "not json",
        R"({"id":"1"})",
        "[1]",
        R"([{"id":1,"trigger":"a","content":"b","createdAt":"2025-03-07T09:05:30.250"}])",
        R"([{"id":"1","trigger":"a","createdAt":"2025-03-07T09:05:30.250"}])",
        R"([{"id":"1","trigger":"a","content":null,"createdAt":"2025-03-07T09:05:30.250"}])",
        R"([{"id":"1","trigger":"a","content":"b","createdAt":"yesterday"}])",
    };
    for (const char *text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(SnippetCodec::decode(QString::fromUtf8(text)), UndecodableDataError);
        // One bad entry after a good one spoils the list too.
        if (QByteArray(text).startsWith("[{")) {
            // mid(1) drops the opening bracket, so "[{bad}]" becomes "[{good},{bad}]". Only the
            // last four cases start with "[{" and can be joined this way.
            EXPECT_THROW(SnippetCodec::decode("[" + good + "," + QString(text).mid(1)), UndecodableDataError);
        }
    }
}

TEST_F(SnippetsStoreTest, AddsTrimmedSnippetsAndKeepsThemAcrossRestarts)
{
    auto snippets = notifier();
    EXPECT_FALSE(snippets->state().isLoading);
    ASSERT_TRUE(snippets->addSnippet("  my address ", "\n 1 Main St\nSpringfield  "));

    // value(0) gives a default Snippet when the list is empty, so a lost entry shows up as failed
    // comparisons and not as an out-of-range access.
    const Snippet added = snippets->state().snippets.value(0);
    EXPECT_EQ(added.trigger, "my address");
    // Trimming takes whitespace, line breaks included, off both ends only; the break between the
    // two lines stays.
    EXPECT_EQ(added.content, "1 Main St\nSpringfield");
    // The clock has not moved since the add, so wallNow() still gives the moment that the id and
    // createdAt were taken from.
    EXPECT_EQ(added.id,
              QString::number(
                  std::chrono::duration_cast<std::chrono::milliseconds>(clock_->wallNow().time_since_epoch())
                      .count()));
    EXPECT_EQ(added.createdAt, clock_->wallNow());
    EXPECT_EQ(infos(), QStringList{R"(INFO Added snippet: "my address")"});

    // The second notifier knows only what was stored, so this compares every snippet after a full
    // save and load.
    EXPECT_EQ(notifier()->state().snippets, snippets->state().snippets);
}

TEST_F(SnippetsStoreTest, RefusesEmptyAndDuplicateTriggersIgnoringCase)
{
    auto snippets = notifier();
    ASSERT_TRUE(add(*snippets, "sig"));
    // Blank texts are refused after trimming, and so are clashes: " SIG " is first cut to "SIG"
    // and then matches "sig" whatever its case.
    const struct
    {
        const char *trigger;
        const char *content;
    } refused[] = {{"", "x"}, {"   ", "x"}, {"new", ""}, {"new", " \n "}, {"Sig", "x"}, {" SIG ", "x"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.trigger);
        EXPECT_FALSE(add(*snippets, c.trigger, c.content));
    }
    EXPECT_EQ(triggers(snippets->state().snippets), QStringList{"sig"});
    // Checked in the store as well, since a refused snippet must not be saved either.
    EXPECT_EQ(triggers(repository()->load()), QStringList{"sig"});
}

TEST_F(SnippetsStoreTest, RefusesTextsThatCouldNeverBeKeptAndStoresNothing)
{
    auto snippets = notifier();
    // The line break and the tab are accepted here, so the ban on control characters in content,
    // tried below, leaves these two out.
    ASSERT_TRUE(add(*snippets, "sig", "Best,\n\tAnn"));
    const Snippet first = snippets->state().snippets.first();
    // The lengths are one past the limits of 100 and 10000. A line break is refused in a trigger
    // although content may hold one.
    const struct
    {
        const char *what;
        QString trigger;
        QString content;
    } refused[] = {
        {"a trigger over 100 characters", QString(101, QLatin1Char('t')), "x"},
        {"content over 10000 characters", "long", QString(10001, QLatin1Char('c'))},
        {"a line break in a trigger", "my\naddress", "x"},
        {"a control character in a trigger", QStringLiteral("bell\u0007"), "x"},
        {"a control character in content", "esc", QStringLiteral("a\u001b[31mred")},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(add(*snippets, c.trigger, c.content));
        // Editing has to apply the same rules as adding, or a text refused at first could still
        // get in through a later update.
        EXPECT_FALSE(snippets->updateSnippet(first.id, c.trigger, c.content));
    }
    // At the limits, and with the spaces trimming takes off, a text is kept.
    EXPECT_TRUE(add(*snippets, QString(100, QLatin1Char('t')) + "  ", QString(10000, QLatin1Char('c'))));
    EXPECT_EQ(repository()->load(), snippets->state().snippets);
    // The refused updates were all aimed at this snippet, so it must still equal the copy taken
    // before them.
    EXPECT_EQ(snippets->state().snippets.first(), first);
}

TEST_F(SnippetsStoreTest, KeepsAtMostFiftySnippets)
{
    auto snippets = notifier();
    // Stops one short, so that the next add shows the exact step, from 49 to 50, at which
    // isAtLimit() turns true.
    for (int i = 1; i <= 49; ++i)
        ASSERT_TRUE(add(*snippets, QString::number(i)));
    EXPECT_FALSE(snippets->state().isAtLimit());
    ASSERT_TRUE(add(*snippets, "50"));
    EXPECT_TRUE(snippets->state().isAtLimit());

    // The trigger is new and the text valid, so only the count can be the reason for the refusal.
    EXPECT_FALSE(add(*snippets, "51"));
    EXPECT_EQ(snippets->state().snippets.size(), 50);
    // A full list can still be edited.
    EXPECT_TRUE(snippets->updateSnippet(snippets->state().snippets.first().id, "one", "edited"));
}

TEST_F(SnippetsStoreTest, UpdatesInPlaceAndChecksTriggersAgainstTheOthersOnly)
{
    auto snippets = notifier();
    ASSERT_TRUE(add(*snippets, "sig", "old"));
    ASSERT_TRUE(add(*snippets, "addr"));
    const Snippet first = snippets->state().snippets.first();
    // Drops the lines logged by the two adds, so that infos() below holds the update alone.
    logger_->entries.clear();

    // "SIG" matches the snippet's own "sig", which must not count as a clash, or changing only the
    // case of a trigger would be impossible.
    EXPECT_TRUE(snippets->updateSnippet(first.id, " SIG ", " new "));
    const Snippet updated = snippets->state().snippets.first();
    EXPECT_EQ(updated.trigger, "SIG");
    EXPECT_EQ(updated.content, "new");
    EXPECT_EQ(updated.id, first.id);
    EXPECT_EQ(updated.createdAt, first.createdAt);
    EXPECT_EQ(infos(), QStringList{R"(INFO Updated snippet: "SIG")"});

    EXPECT_FALSE(snippets->updateSnippet(first.id, "Addr", "x"));
    // The trigger would be fine here; the content, blank once trimmed, is what gets this refused.
    EXPECT_FALSE(snippets->updateSnippet(first.id, "sig", " "));
    // An unknown id changes nothing but is still answered with true.
    EXPECT_TRUE(snippets->updateSnippet("no-such-id", "other", "x"));
    EXPECT_EQ(triggers(snippets->state().snippets), QStringList({"SIG", "addr"}));
    EXPECT_EQ(repository()->load(), snippets->state().snippets);
}

TEST_F(SnippetsStoreTest, RemovesById)
{
    auto snippets = notifier();
    ASSERT_TRUE(add(*snippets, "a"));
    ASSERT_TRUE(add(*snippets, "b"));
    const QString id = snippets->state().snippets.first().id;

    snippets->removeSnippet(id);
    snippets->removeSnippet("no-such-id");

    EXPECT_EQ(triggers(snippets->state().snippets), QStringList{"b"});
    EXPECT_EQ(triggers(repository()->load()), QStringList{"b"});
    EXPECT_TRUE(infos().contains("INFO Removed snippet: " + id));
    // The removal is logged by id and not by trigger, and also when no snippet has that id.
    EXPECT_TRUE(infos().contains("INFO Removed snippet: no-such-id"));
}

TEST_F(SnippetsStoreTest, AFailedSaveIsLoggedAndKeptWhileTheChangeStaysInMemory)
{
    auto snippets = notifier();
    // Set up after the notifier is built, so its load is untouched and only the save that follows
    // the add fails.
    failWritesOf(settings::snippets.key);

    // True says that the snippet was accepted, not that it was saved; a failed save is reported
    // through state().error.
    EXPECT_TRUE(add(*snippets, "sig"));

    EXPECT_EQ(triggers(snippets->state().snippets), QStringList{"sig"});
    ASSERT_TRUE(snippets->state().error.has_value());
    EXPECT_TRUE(snippets->state().error->contains("disk I/O error"))
        << snippets->state().error->toStdString();
    ASSERT_GE(errors().size(), 1);
    EXPECT_EQ(errors().first(), "ERROR Failed to persist snippets");

    // Once set, the error stays even after a save succeeds.
    allowWrites();
    EXPECT_TRUE(add(*snippets, "addr"));
    EXPECT_TRUE(snippets->state().error.has_value());
    // A save writes the whole list, so "sig", which failed to reach the store before, is saved
    // together with "addr".
    EXPECT_EQ(triggers(repository()->load()), QStringList({"sig", "addr"}));
}

TEST_F(SnippetsStoreTest, AFailedLoadIsLoggedAndLeavesAnEmptyList)
{
    // A bool under the key that should hold the list's text makes the load itself fail, which is a
    // different path from text that does not decode.
    store_->setBool(settings::snippets.key, true);
    auto snippets = notifier();
    EXPECT_TRUE(snippets->state().snippets.isEmpty());
    // Loading has to end after a failure too, or the state would look busy for good.
    EXPECT_FALSE(snippets->state().isLoading);
    ASSERT_GE(errors().size(), 1);
    EXPECT_EQ(errors().first(), "ERROR Failed to load snippets");
}

TEST_F(SnippetsStoreTest, AnUnreadableListIsKeptAsideNotOverwritten)
{
    // Valid JSON with every field present; only the date cannot be read.
    const QString unreadable = R"([{"id":"1","trigger":"sig","content":"Best","createdAt":"not a date"}])";
    store_->setText(settings::snippets.key, unreadable);
    // The key ends in the clock's time to the second. The 1 ms step in add() goes from 30.250 to
    // 30.251, so the key worked out here stays right to the end of the test.
    const QString aside = asideKey(settings::snippets.key);

    auto snippets = notifier();
    EXPECT_TRUE(snippets->state().snippets.isEmpty());
    EXPECT_EQ(store_->getText(aside), unreadable);
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings().first().contains(aside));

    ASSERT_TRUE(add(*snippets, "new"));
    EXPECT_EQ(triggers(repository()->load()), QStringList{"new"});
    EXPECT_EQ(store_->getText(aside), unreadable);
    // Once a readable list has been saved, loading it again sets nothing aside and so adds no
    // second warning.
    EXPECT_EQ(warnings().size(), 1);
}

TEST_F(SnippetsStoreTest, MigratesTheLegacyKeyOnlyWhenItsListIsReadable)
{
    const QString legacy
        = SnippetCodec::encode({{"1", "old", "from before", localTime("2024-01-02T03:04:05.006")}});
    const QString current
        = SnippetCodec::encode({{"2", "new", "from now", localTime("2025-01-02T03:04:05.006")}});
    const QString broken = "[{";
    // After the label each row gives the legacy text, the current text, the triggers loaded,
    // whether the legacy text was copied to the current key, what is left under the legacy key and
    // what was kept aside. std::nullopt stands for a key with no text. A readable legacy list is
    // copied and its old key removed, but a current list wins over it. Broken legacy text stays in
    // place when alone and moves aside, under a name made from legacyKey, when a current list
    // exists.
    checkMigration(settings::snippets.key, settings::snippets.legacyKey, settings::snippets.legacyKey,
                   {
                       {"legacy only", legacy, std::nullopt, {"old"}, true, std::nullopt, std::nullopt},
                       {"both", legacy, current, {"new"}, false, std::nullopt, std::nullopt},
                       {"empty legacy", "", std::nullopt, {}, false, std::nullopt, std::nullopt},
                       {"unreadable legacy stays", broken, std::nullopt, {}, false, broken, std::nullopt},
                       {"unreadable legacy beside a current list is kept aside",
                        broken,
                        current,
                        {"new"},
                        false,
                        std::nullopt,
                        broken},
                   },
                   [&] { return triggers(repository()->load()); });
}

TEST_F(SnippetsStoreTest, SnippetListProviderFollowsTheStore)
{
    ProviderContainer container(overrides());
    // Read once before the add, so that the second read has to show the change and cannot simply
    // be the first look at the list.
    EXPECT_TRUE(container.read(snippetListProvider)->isEmpty());

    clock_->advance(1ms);
    ASSERT_TRUE(container.read(snippetsProvider)->addSnippet("sig", "Best"));
    EXPECT_EQ(triggers(*container.read(snippetListProvider)), QStringList{"sig"});
    EXPECT_EQ(container.read(snippetsRepositoryProvider)->load(), *container.read(snippetListProvider));
}

} // namespace
} // namespace orvane
