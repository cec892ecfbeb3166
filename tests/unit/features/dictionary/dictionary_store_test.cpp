/*
 * Checks the dictionary of terms from its JSON form up to the provider that hands the terms on.
 * The notifier holds the list in memory and saves changes through the repository, which keeps them
 * as one preference entry in the fixture's store. Building another repository or notifier over
 * that store shows what was really saved, not just what is in memory. Texts that cannot be decoded
 * are moved to another key rather than lost, and an older key is migrated on loading.
 */
#include "core/settings/settings_registry.h"
#include "core/storage/undecodable_data_error.h"
#include "features/dictionary/data/dictionary_codec.h"
#include "features/dictionary/state/dictionary_providers.h"
#include "unit/features/store_test_fixture.h"

namespace orvane {
namespace {

class DictionaryStoreTest : public test::StoreTestFixture
{
protected:
    std::shared_ptr<DictionaryRepository> repository() const
    {
        return std::make_shared<DictionaryRepository>(store_, logger_, clock_);
    }
    std::shared_ptr<DictionaryNotifier> notifier() const
    {
        return std::make_shared<DictionaryNotifier>(repository(), logger_);
    }
};

TEST_F(DictionaryStoreTest, CodecKeepsTermsInOrderAndRefusesAnythingButTexts)
{
    const QStringList terms{"Kubernetes", "naïve \"quoted\"", "😀"};
    EXPECT_EQ(DictionaryCodec::encode(terms), R"(["Kubernetes","naïve \"quoted\"","😀"])");
    EXPECT_EQ(DictionaryCodec::decode(DictionaryCodec::encode(terms)), terms);
    // One element of the wrong kind refuses the whole list: ["a",1] does not yield "a".
    for (const char *text : {"", "nope", R"({"a":"b"})", R"(["a",1])", R"(["a",null])", R"([["a"]])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DictionaryCodec::decode(QString::fromUtf8(text)), UndecodableDataError);
    }
}

TEST_F(DictionaryStoreTest, AddsTrimmedTermsComparedExactly)
{
    auto dictionary = notifier();
    // Only the ends are trimmed: case and inner spaces count, so "Kuber  netes" with two spaces is
    // a term of its own.
    EXPECT_TRUE(dictionary->addTerm("  Kubernetes \t"));
    EXPECT_FALSE(dictionary->addTerm("Kubernetes"));
    EXPECT_TRUE(dictionary->addTerm("kubernetes"));
    EXPECT_TRUE(dictionary->addTerm("Kuber  netes"));
    EXPECT_FALSE(dictionary->addTerm("   "));

    const QStringList expected{"Kubernetes", "kubernetes", "Kuber  netes"};
    EXPECT_EQ(dictionary->state().terms, expected);
    EXPECT_EQ(repository()->load(), expected);
    EXPECT_EQ(notifier()->state().terms, expected);
    EXPECT_EQ(infos().first(), "INFO Added dictionary term: Kubernetes");
}

TEST_F(DictionaryStoreTest, RefusesTermsThatCouldNeverBeKeptAndStoresNothing)
{
    auto dictionary = notifier();
    // 101 characters is one past the limit, which the last line of this test meets exactly. The
    // other terms hold a line break, a tab or a NUL that trimming leaves in place.
    for (const QString &term : {QString(101, QLatin1Char('t')), QStringLiteral("two\nlines"),
                                QStringLiteral("tab\there"), QStringLiteral("nul") + QChar(0)}) {
        SCOPED_TRACE(term.left(20).toStdString());
        EXPECT_FALSE(dictionary->addTerm(term));
    }
    EXPECT_TRUE(dictionary->state().terms.isEmpty());
    EXPECT_EQ(store_->getText("orvane_dictionary"), std::nullopt);
    EXPECT_TRUE(dictionary->addTerm(QString(100, QLatin1Char('t'))));
}

TEST_F(DictionaryStoreTest, KeepsAtMostOneHundredTerms)
{
    auto dictionary = notifier();
    for (int i = 1; i <= 100; ++i)
        ASSERT_TRUE(dictionary->addTerm(QStringLiteral("term %1").arg(i)));
    EXPECT_TRUE(dictionary->state().isAtLimit());
    EXPECT_FALSE(dictionary->addTerm("term 101"));
    EXPECT_EQ(repository()->load().size(), 100);
}

TEST_F(DictionaryStoreTest, RemovingSavesAndLogsEvenAnUnknownTerm)
{
    auto dictionary = notifier();
    ASSERT_TRUE(dictionary->addTerm("API"));
    ASSERT_TRUE(dictionary->addTerm("api"));
    // Drops the entries from adding, so that infos() holds just the two removals.
    logger_->entries.clear();

    dictionary->removeTerm("API");
    dictionary->removeTerm("absent");

    EXPECT_EQ(dictionary->state().terms, QStringList{"api"});
    EXPECT_EQ(repository()->load(), QStringList{"api"});
    EXPECT_EQ(infos(),
              QStringList({"INFO Removed dictionary term: API", "INFO Removed dictionary term: absent"}));
}

TEST_F(DictionaryStoreTest, FailuresAreLoggedAndRecorded)
{
    auto dictionary = notifier();
    // From here writes of this key fail: the term stays in memory and addTerm still returns true,
    // so the failure shows in the state's error and in the log.
    failWritesOf(settings::dictionary.key);
    EXPECT_TRUE(dictionary->addTerm("API"));
    EXPECT_EQ(dictionary->state().terms, QStringList{"API"});
    ASSERT_TRUE(dictionary->state().error.has_value());
    EXPECT_EQ(errors().first(), "ERROR Failed to persist dictionary");

    logger_->entries.clear();
    allowWrites();
    // A bool where a text is expected makes the load itself fail, and the new notifier starts with
    // an empty list.
    store_->setBool(settings::dictionary.key, false);
    EXPECT_TRUE(notifier()->state().terms.isEmpty());
    EXPECT_EQ(errors().first(), "ERROR Failed to load dictionary");
}

TEST_F(DictionaryStoreTest, AnUnreadableListIsKeptAsideNotOverwritten)
{
    store_->setText(settings::dictionary.key, R"(["API", 42])");
    auto dictionary = notifier();
    EXPECT_TRUE(dictionary->state().terms.isEmpty());
    // Saving the new list takes over the key, so the old text must have been moved away before
    // this.
    ASSERT_TRUE(dictionary->addTerm("new"));
    EXPECT_EQ(repository()->load(), QStringList{"new"});
    EXPECT_EQ(store_->getText(asideKey(settings::dictionary.key)), QString(R"(["API", 42])"));
    EXPECT_EQ(warnings().size(), 1);
}

TEST_F(DictionaryStoreTest, MigratesTheLegacyKeyOnlyWhenTheCurrentOneIsAbsent)
{
    // With both keys present, ["new"] loads and ["old"] stays under the legacy key. "API, k8s" is
    // no JSON array, so it gives no terms, but its text is kept under an aside key when the legacy
    // entry goes.
    checkMigration(settings::dictionary.key, settings::dictionary.legacyKey, settings::dictionary.legacyKey,
                   {
                       {"legacy only", R"(["API"])", std::nullopt, {"API"}, true, std::nullopt, std::nullopt},
                       {"both: the legacy key stays and is ignored",
                        R"(["old"])",
                        R"(["new"])",
                        {"new"},
                        false,
                        R"(["old"])",
                        std::nullopt},
                       {"empty legacy", "", std::nullopt, {}, false, std::nullopt, std::nullopt},
                       {"legacy that is not JSON is dropped, kept aside first",
                        "API, k8s",
                        std::nullopt,
                        {},
                        false,
                        std::nullopt,
                        "API, k8s"},
                   },
                   [&] { return repository()->load(); });
}

TEST_F(DictionaryStoreTest, ALegacyArrayOfOtherThingsIsCopiedThenKeptAsideWhenRead)
{
    // Only "is it a JSON array" is checked when copying; the elements are judged when the list loads.
    store_->setText(settings::dictionary.legacyKey, "[1,2]");
    // This one load does both steps: it copies [1,2] to the current key and removes the legacy
    // one, then refuses the numbers and moves the text aside. The aside name therefore comes from
    // the current key.
    EXPECT_TRUE(repository()->load().isEmpty());
    EXPECT_FALSE(store_->contains(settings::dictionary.legacyKey));
    EXPECT_EQ(store_->getText(asideKey(settings::dictionary.key)), QString("[1,2]"));
}

TEST_F(DictionaryStoreTest, CustomVocabularyProviderFollowsTheStore)
{
    ProviderContainer container(overrides());
    EXPECT_TRUE(container.read(customVocabularyProvider)->isEmpty());
    ASSERT_TRUE(container.read(dictionaryProvider)->addTerm("Orvane"));
    // Read again after the change; a value kept from the first read would still be empty.
    EXPECT_EQ(*container.read(customVocabularyProvider), QStringList{"Orvane"});
}

} // namespace
} // namespace orvane
