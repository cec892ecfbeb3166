/*
 * Checks how notes are encoded, kept in memory and written to the preference store. A test drives
 * a notifier, then compares its state with what a separately built repository reads back, so a
 * change that stayed in memory does not pass for a saved one. Creating, appending and deleting
 * write at once, while typed content waits for a pause or for an event that flushes it. Ids and
 * times come from the fixture's clock, which moves when a test advances it, so expected values can
 * be worked out exactly.
 */
#include "core/settings/settings_registry.h"
#include "core/storage/undecodable_data_error.h"
#include "features/notes/data/note_codec.h"
#include "features/notes/state/notes_providers.h"
#include "support/event_loop.h"
#include "support/store_write_counter.h"
#include "unit/features/store_test_fixture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

class NotesStoreTest : public test::StoreTestFixture
{
protected:
    // Builds a new repository on each call over the same store and folder, so it finds what a
    // notifier has written but shares no notifier state.
    std::shared_ptr<NotesRepository> repository() const
    {
        return std::make_shared<NotesRepository>(store_, logger_, clock_, dir_.path() + "/Documents");
    }
    // The delay matters to tests about typing: a short one lets the pause be waited out, an hour
    // rules the pause out as the cause of a write.
    std::shared_ptr<NotesNotifier> notifier(std::chrono::milliseconds typingSaveDelay
                                            = NotesNotifier::kTypingSaveDelay) const
    {
        return std::make_shared<NotesNotifier>(repository(), logger_, clock_, typingSaveDelay);
    }
    // The note's content as the next start would read it, through a store opened afresh.
    std::optional<QString> storedContent(const QString &id) const
    {
        // A second store is opened instead of using store_, so text still waiting in a notifier
        // cannot show up here.
        const NotesRepository reopened(openStore(), logger_, clock_, dir_.path() + "/Documents");
        for (const Note &stored : reopened.loadNotes()) {
            if (stored.id == id)
                return stored.content;
        }
        // No value means the note is not in the store at all. A note stored without text gives an
        // empty string, and the tests rely on that difference.
        return std::nullopt;
    }
    Note note(const QString &id, const QString &content, const QString &createdAt) const
    {
        return {id, std::nullopt, content, localTime(createdAt), std::nullopt};
    }
    static QStringList contents(const QList<Note> &notes)
    {
        QStringList result;
        for (const auto &n : notes)
            result << n.content;
        return result;
    }
};

TEST_F(NotesStoreTest, CodecWritesTheDocumentedForm)
{
    Note edited = note("1741334730250_1", "line one\nline two", "2025-03-07T09:05:30.250");
    edited.title = "Plans";
    // Half a millisecond past the second needs six decimals, while the .250 of createdAt needs
    // three. The expected text below therefore holds both lengths, and losing the microseconds
    // would also break the round trip.
    edited.updatedAt = localTime("2025-03-07T10:00:00.000500");
    const Note fresh = note("1741334730251_2", "", "2025-03-07T09:05:30.251");

    // The comparison is on the exact text, so key order and spacing count. An absent title or
    // updatedAt is written as null, not left out, and the line break in the content becomes an
    // escaped one.
    EXPECT_EQ(NoteCodec::encode({edited, fresh}),
              R"([{"id":"1741334730250_1","title":"Plans","content":"line one\nline two",)"
              R"("createdAt":"2025-03-07T09:05:30.250","updatedAt":"2025-03-07T10:00:00.000500"},)"
              R"({"id":"1741334730251_2","title":null,"content":"","createdAt":"2025-03-07T09:05:30.251",)"
              R"("updatedAt":null}])");
    EXPECT_EQ(NoteCodec::decode(NoteCodec::encode({edited, fresh})), QList<Note>({edited, fresh}));

    // An entry may lack title and updatedAt, and its time may have no fraction. Both missing
    // fields come back as no value.
    const QList<Note> older
        = NoteCodec::decode(R"([{"id":"1","content":"x","createdAt":"2025-03-07T09:05:30"}])");
    ASSERT_EQ(older.size(), 1);
    EXPECT_FALSE(older.first().updatedAt.has_value());
    EXPECT_FALSE(older.first().title.has_value());

    // An optional field may be absent but not malformed: updatedAt as "later" or 5, or title as 3,
    // fails the decoding. So do an unreadable createdAt, a missing content and a null in place of
    // a note.
    for (const char *text :
         {R"([{"id":"1","content":"x","createdAt":"soon"}])",
          R"([{"id":"1","content":"x","createdAt":"2025-03-07T09:05:30","updatedAt":"later"}])",
          R"([{"id":"1","content":"x","createdAt":"2025-03-07T09:05:30","updatedAt":5}])",
          R"([{"id":"1","title":3,"content":"x","createdAt":"2025-03-07T09:05:30"}])",
          R"([{"id":"1","createdAt":"2025-03-07T09:05:30"}])", R"([null])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(NoteCodec::decode(QString::fromUtf8(text)), UndecodableDataError);
    }
}

TEST_F(NotesStoreTest, DisplayTitleIsTheTitleOrTheFirstLine)
{
    // This character takes two UTF-16 units in a QString. After 48 letters it ends exactly at the
    // limit of 50 and stays. After 49 it would end at 51, and a cut at 50 would leave half a
    // character, so it is dropped whole and 49 letters plus the dots remain.
    const QString grin = QStringLiteral("😀");
    // An empty title counts as no title. The first line of the content is then trimmed and cut at
    // 50 units, with dots added when something was cut: 50 letters stay as they are, 60 become 50
    // and the dots.
    const struct
    {
        std::optional<QString> title;
        QString content;
        QString displayTitle;
    } cases[] = {
        {"Stored title", "content", "Stored title"},
        {"", "First line\nsecond", "First line"},
        {std::nullopt, "", ""},
        {std::nullopt, "  spaced out  \nmore", "spaced out"},
        {std::nullopt, QString(50, 'x'), QString(50, 'x')},
        {std::nullopt, QString(60, 'x'), QString(50, 'x') + "..."},
        {std::nullopt, QString(48, 'x') + grin, QString(48, 'x') + grin},
        {std::nullopt, QString(49, 'x') + grin, QString(49, 'x') + "..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // separators between its arguments.
        EXPECT_EQ((Note{"1", c.title, c.content, {}, std::nullopt}.displayTitle()), c.displayTitle);
    }
}

TEST_F(NotesStoreTest, CreatesNotesAtTheFrontAndAppendsToTheActiveOne)
{
    auto notes = notifier();
    // With no active note the text is dropped: no note is made for it, and the key is not even
    // written.
    notes->appendToActiveNote("nowhere to go");
    EXPECT_TRUE(notes->state().notes.isEmpty());
    EXPECT_FALSE(store_->contains(settings::notes.key));

    notes->createNote();
    notes->appendToActiveNote("first words");
    const Note first = *notes->state().activeNote();
    // The id is the creation time in milliseconds, an underscore and the notifier's running count.
    const auto millis
        = std::chrono::duration_cast<std::chrono::milliseconds>(clock_->wallNow().time_since_epoch()).count();
    EXPECT_EQ(first.id, QString::number(millis) + "_1");
    // The first addition to an empty note gets no line break in front. The later one is joined to
    // the text by one.
    EXPECT_EQ(first.content, "first words");
    EXPECT_EQ(first.createdAt, clock_->wallNow());
    EXPECT_FALSE(first.title.has_value());

    clock_->advance(2s);
    notes->appendToActiveNote("more");
    EXPECT_EQ(notes->state().activeNote()->content, "first words\nmore");
    EXPECT_EQ(notes->state().activeNote()->updatedAt, clock_->wallNow());

    // The creation counter goes on from note to note.
    notes->createNote();
    // The clock moved by 2 s, hence 2000 more milliseconds, and the count went from 1 to 2.
    EXPECT_EQ(notes->state().notes.first().id, QString::number(millis + 2000) + "_2");
    EXPECT_EQ(notes->state().activeNoteId, notes->state().notes.first().id);
    EXPECT_EQ(contents(notes->state().notes), QStringList({"", "first words\nmore"}));
    EXPECT_EQ(repository()->loadNotes(), notes->state().notes);
}

TEST_F(NotesStoreTest, EditsSelectionAndDeletion)
{
    auto notes = notifier();
    notes->createNote();
    const QString older = notes->state().activeNoteId.value();
    clock_->advance(1ms);
    notes->createNote();

    notes->setActiveNote(older);
    clock_->advance(1s);
    // Editing sets updatedAt but does not move the note: the older one stays last.
    notes->updateActiveNoteContent("typed by hand");
    EXPECT_EQ(contents(notes->state().notes), QStringList({"", "typed by hand"}));
    EXPECT_EQ(notes->state().notes.last().updatedAt, clock_->wallNow());

    // Deleting the active note leaves none chosen, even though another note remains. The addition
    // that follows has nowhere to go and must not end up in that other note.
    notes->deleteNote(older);
    EXPECT_FALSE(notes->state().activeNoteId.has_value());
    EXPECT_FALSE(notes->state().activeNote().has_value());
    notes->appendToActiveNote("ignored");
    EXPECT_EQ(contents(repository()->loadNotes()), QStringList{""});

    notes->setActiveNote("no-such-note");
    EXPECT_FALSE(notes->state().activeNote().has_value());
}

TEST_F(NotesStoreTest, KeepsTheNewestFiftyNotes)
{
    auto notes = notifier();
    // Note i holds the text i, so the notes that remain can be told by their contents. Fifty is
    // exactly the limit, and nothing is trimmed yet.
    for (int i = 1; i <= 50; ++i) {
        clock_->advance(1ms);
        notes->createNote();
        notes->appendToActiveNote(QString::number(i));
    }
    EXPECT_TRUE(logger_->entries.filter("Trimmed").isEmpty());

    clock_->advance(1ms);
    notes->createNote();
    EXPECT_EQ(notes->state().notes.size(), 50);
    // The 51st note pushes out the one holding "1", the oldest, which leaves "2" at the end.
    EXPECT_EQ(notes->state().notes.last().content, "2");
    EXPECT_EQ(infos().last(), "INFO Trimmed notes to 50 (deleted 1 oldest)");
    EXPECT_EQ(repository()->loadNotes().size(), 50);
}

TEST_F(NotesStoreTest, APersistenceErrorLastsUntilTheNextSuccessfulSave)
{
    auto notes = notifier();
    notes->createNote();
    // Set after createNote, so the note itself is stored and the addition is the first write to
    // fail.
    failWritesOf(settings::notes.key);

    notes->appendToActiveNote("kept in memory");
    ASSERT_TRUE(notes->state().persistenceError.has_value());
    EXPECT_EQ(errors().first(), "ERROR Failed to persist notes");
    EXPECT_EQ(notes->state().activeNote()->content, "kept in memory");

    allowWrites();
    notes->appendToActiveNote("and stored");
    EXPECT_FALSE(notes->state().persistenceError.has_value());
    // A save writes the whole list from memory, so the addition whose write failed reaches the
    // store together with the next one.
    EXPECT_EQ(contents(repository()->loadNotes()), QStringList{"kept in memory\nand stored"});
}

TEST_F(NotesStoreTest, ABurstOfTypingIsStoredOnceAfterItPauses)
{
    auto notes = notifier(50ms);
    notes->createNote();
    const QString id = notes->state().activeNoteId.value();
    // Made after createNote, whose own write would otherwise be counted.
    const test::StoreWriteCounter writes(store_->path(), settings::notes.key);

    // As the editor passes it on: the whole text after each key.
    const QString typed = QStringLiteral("one key at a time");
    for (qsizetype keys = 1; keys <= typed.size(); ++keys)
        notes->updateActiveNoteContent(typed.left(keys));
    EXPECT_EQ(notes->state().activeNote()->content, typed);
    EXPECT_EQ(writes.count(), 0);

    ASSERT_TRUE(test::waitUntil([&] { return writes.count() > 0; }, 3s));
    // Four times the typing delay, long enough for a second, unwanted write to appear.
    test::spinFor(200ms);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(storedContent(id), typed);
}

TEST_F(NotesStoreTest, TypedTextWaitingToBeStoredIsStoredAtOnceWhenTheNoteOrThePageChanges)
{
    using Moment = std::function<void(NotesNotifier &, const QString &otherId)>;
    const struct
    {
        const char *what;
        Moment moment;
        // What the store must hold right after the moment. An addition joins the typed text still
        // waiting, so both parts are stored.
        QString stored;
    } cases[] = {
        {"another note chosen", [](NotesNotifier &n, const QString &other) { n.setActiveNote(other); },
         "typed"},
        {"the page closes", [](NotesNotifier &n, const QString &) { n.flushPendingSave(); }, "typed"},
        {"a dictated addition", [](NotesNotifier &n, const QString &) { n.appendToActiveNote("dictated"); },
         "typed\ndictated"},
        {"a new note", [](NotesNotifier &n, const QString &) { n.createNote(); }, "typed"},
        {"another note deleted", [](NotesNotifier &n, const QString &other) { n.deleteNote(other); },
         "typed"},
    };
    // Only these moments store it: typing never pauses long enough here.
    auto notes = notifier(std::chrono::hours(1));
    // One notifier serves all the cases, so notes pile up from round to round. Each round looks up
    // its own two by id.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        notes->createNote();
        // Made first, so that the second note is the active one and this one is free to be chosen
        // or deleted.
        const QString other = notes->state().activeNoteId.value();
        clock_->advance(1ms);
        notes->createNote();
        const QString typedInto = notes->state().activeNoteId.value();
        notes->updateActiveNoteContent("typed");
        // Empty but present: createNote has stored the note, and the typed text is still waiting.
        EXPECT_EQ(storedContent(typedInto), QString());

        c.moment(*notes, other);
        EXPECT_EQ(storedContent(typedInto), c.stored);
    }
}

TEST_F(NotesStoreTest, TypedTextWaitingToBeStoredIsStoredWhenTheAppEnds)
{
    // The notifier comes from a provider container here, because disposing of that container is
    // what has to store the text.
    auto container = std::make_unique<ProviderContainer>(overrides());
    auto notes = container->read(notesProvider);
    notes->createNote();
    const QString id = notes->state().activeNoteId.value();
    notes->updateActiveNoteContent("the last words before quitting");
    EXPECT_EQ(storedContent(id), QString());

    // Nothing waits between this call and the check, so the write has to happen during the
    // disposal and not after the typing delay.
    container->dispose();
    EXPECT_EQ(storedContent(id), QString("the last words before quitting"));
}

TEST_F(NotesStoreTest, LoadsNewestFirstAndLogsAFailedLoad)
{
    // Saved with the older note first, so the order seen afterwards comes from loading and not
    // from the store.
    repository()->saveNotes(
        {note("a", "older", "2025-01-01T00:00:00.000"), note("b", "newer", "2025-02-01T00:00:00.000")});
    EXPECT_EQ(contents(notifier()->state().notes), QStringList({"newer", "older"}));

    // A bool where the list's text belongs makes the load itself fail. The notifier still ends up
    // usable, with no notes and loading finished.
    store_->setBool(settings::notes.key, true);
    auto failed = notifier();
    EXPECT_TRUE(failed->state().notes.isEmpty());
    EXPECT_FALSE(failed->state().isLoading);
    EXPECT_EQ(errors().first(), "ERROR Failed to load notes");
}

TEST_F(NotesStoreTest, AnUnreadableListIsKeptAsideNotOverwritten)
{
    // Month 13 is no date, so the list cannot be decoded although its content is plain to read.
    const QString unreadable = R"([{"id":"1","content":"my only copy","createdAt":"2025-13-01T00:00:00"}])";
    store_->setText(settings::notes.key, unreadable);
    auto notes = notifier();
    EXPECT_TRUE(notes->state().notes.isEmpty());
    notes->createNote();
    EXPECT_EQ(repository()->loadNotes().size(), 1);
    // The new note now occupies the key, so the old text survives under the aside key, character
    // for character.
    EXPECT_EQ(store_->getText(asideKey(settings::notes.key)), unreadable);
    // Reading the list again after the new note was saved adds no second warning.
    EXPECT_EQ(warnings().size(), 1);
}

TEST_F(NotesStoreTest, MigratesTheLegacyKeyOnlyWhenTheCurrentOneIsAbsent)
{
    const QString legacy = NoteCodec::encode({note("old", "from before", "2024-01-01T00:00:00.000")});
    const QString current = NoteCodec::encode({note("new", "from now", "2025-01-01T00:00:00.000")});
    // Has no createdAt, which makes the entry unreadable.
    const QString broken = R"([{"id":"old","content":"from before"}])";
    // A row gives the legacy text, the current text and the contents then loaded. Its last two
    // values are the legacy text left behind and the copy kept aside, so the unreadable row ends
    // with an empty legacy key and its text aside.
    checkMigration(
        settings::notes.key, settings::notes.legacyKey, settings::notes.legacyKey,
        {
            {"legacy only", legacy, std::nullopt, {"from before"}, true, std::nullopt, std::nullopt},
            {"both: the legacy key stays", legacy, current, {"from now"}, false, legacy, std::nullopt},
            {"empty legacy", "", std::nullopt, {}, false, std::nullopt, std::nullopt},
            {"unreadable legacy is dropped, kept aside first",
             broken,
             std::nullopt,
             {},
             false,
             std::nullopt,
             broken},
        },
        [&] { return contents(repository()->loadNotes()); });
}

TEST_F(NotesStoreTest, TheProvidersExportIntoTheGivenDocumentsFolder)
{
    // Needs this->, since the new variable already hides the method of the same name in its own
    // initializer.
    auto overrides = this->overrides();
    overrides.push_back(
        documentsDirProvider.overrideWithValue(std::make_shared<QString>(dir_.path() + "/Docs")));
    ProviderContainer container(overrides);
    auto notes = container.read(notesProvider);
    notes->createNote();
    notes->appendToActiveNote("exported");
    notes->saveNote();
    ASSERT_TRUE(notes->state().lastSavedPath.has_value());
    // The folder set through the provider gets a subfolder for exports, and the file name starts
    // with the note's text.
    EXPECT_TRUE(notes->state().lastSavedPath->startsWith(dir_.path() + "/Docs/Orvane/exported_"));
}

} // namespace
} // namespace orvane
