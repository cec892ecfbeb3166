/*
 * Checks how stored settings reach the provider cells through `load` and how the save calls put
 * them in the preference store. A second container over the same store plays the next start.
 * Absent values and unreadable ones are kept apart: the first leave defaults or earlier values in
 * place quietly, the second reset everything that is loaded and log a warning. A separate test
 * covers the list of recognition languages on offer.
 */
#include "features/settings/data/recognition_language.h"
#include "features/settings/state/settings_providers.h"
#include "unit/features/store_test_fixture.h"

#include <QSet>

namespace orvane {
namespace {

class SettingsPersistenceTest : public test::StoreTestFixture
{
protected:
    // Must stay above `persistence_`, since members are initialised in the order they are declared
    // and the next one reads from this container.
    ProviderContainer container_{overrides()};
    std::shared_ptr<SettingsPersistence> persistence_ = container_.read(settingsPersistenceProvider);
};

TEST_F(SettingsPersistenceTest, AFreshInstallationLoadsTheDefaults)
{
    persistence_->load();
    EXPECT_EQ(container_.read(aiTogglesProvider), (AiToggles{true, true, false, false}));
    EXPECT_EQ(container_.read(customInstructionsProvider), "");
    EXPECT_EQ(container_.read(sttLanguageProvider), "en");
    EXPECT_FALSE(container_.read(selectedMicIdProvider).has_value());
    EXPECT_FALSE(container_.read(selectedMicLabelProvider).has_value());
    // Absent keys are the normal case on a first start, so nothing may be logged for them.
    EXPECT_TRUE(logger_->entries.isEmpty());
}

TEST_F(SettingsPersistenceTest, SavedValuesComeBackAtTheNextStart)
{
    persistence_->saveToggles({false, true, true, false});
    persistence_->saveCustomInstructions("Use British spelling.");
    persistence_->saveLanguage("eo"); // not offered, still used as it is

    ProviderContainer nextRun(overrides());
    nextRun.read(settingsPersistenceProvider)->load();
    EXPECT_EQ(nextRun.read(aiTogglesProvider), (AiToggles{false, true, true, false}));
    EXPECT_EQ(nextRun.read(customInstructionsProvider), "Use British spelling.");
    EXPECT_EQ(nextRun.read(sttLanguageProvider), "eo");

    EXPECT_EQ(store_->getBool("orvane_toggle_removeFillers"), false);
    EXPECT_EQ(store_->getBool("orvane_toggle_fixGrammar"), true);
    EXPECT_EQ(store_->getBool("orvane_toggle_restructure"), true);
    EXPECT_EQ(store_->getBool("orvane_toggle_formatForContext"), false);
    EXPECT_EQ(store_->getText("orvane_customInstructions"), QString("Use British spelling."));
    EXPECT_EQ(store_->getText("orvane_language"), QString("eo"));
}

TEST_F(SettingsPersistenceTest, AbsentTogglesKeepTheirDefaultsAndEmptyInstructionsAreNotWritten)
{
    store_->setBool("orvane_toggle_restructure", true);
    // An empty stored text counts as no text: `load` leaves the cell alone, so "set earlier"
    // survives.
    store_->setText("orvane_customInstructions", "");
    container_.set(customInstructionsProvider, QString("set earlier"));
    int instructionChanges = 0;
    // Listening starts after the cell was set, so the count covers only what `load` does.
    const auto subscription = container_.listen(customInstructionsProvider, [&] { ++instructionChanges; });

    persistence_->load();

    EXPECT_EQ(container_.read(aiTogglesProvider), (AiToggles{true, true, true, false}));
    EXPECT_EQ(instructionChanges, 0);
    EXPECT_EQ(container_.read(customInstructionsProvider), "set earlier");
}

TEST_F(SettingsPersistenceTest, AnUnreadableSettingGivesTheDefaultsAndAWarning)
{
    persistence_->saveToggles({false, false, true, true});
    persistence_->saveCustomInstructions("Be brief.");
    // A boolean where a text is expected makes the language unreadable.
    store_->setBool("orvane_language", true);
    container_.set(customInstructionsProvider, QString("set earlier"));

    persistence_->load();

    // One unreadable value voids the whole load: the stored switches and "Be brief." are readable,
    // yet the defaults are used for them too.
    EXPECT_EQ(container_.read(aiTogglesProvider), kDefaultAiToggles);
    // The cell is reset here, unlike with an empty stored text, where the earlier value stays.
    EXPECT_EQ(container_.read(customInstructionsProvider), "");
    EXPECT_EQ(container_.read(sttLanguageProvider), "en");
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings().first().startsWith("WARN Settings: could not load the stored settings"));
    // Nothing stored was touched.
    EXPECT_EQ(store_->getText("orvane_customInstructions"), QString("Be brief."));
}

TEST_F(SettingsPersistenceTest, ASaveThatCannotBeWrittenThrows)
{
    failWritesOf("orvane_language");
    // The error passes through to the caller; the settings notifier is what turns it into a
    // message and a log entry.
    EXPECT_THROW(persistence_->saveLanguage("de"), PreferenceStoreError);
}

TEST(RecognitionLanguageTest, OffersTwentyLanguagesEnglishFirst)
{
    const auto &languages = recognitionLanguages();
    // An assertion that ends the test, because the fixed positions read below need a list of this
    // length.
    ASSERT_EQ(languages.size(), 20);
    EXPECT_EQ(languages.first().code, "en");
    EXPECT_EQ(languages.first().name, "English");
    EXPECT_EQ(languages.at(10).code, "hi");
    EXPECT_EQ(languages.last().name, "Ukrainian");
    // A set drops duplicates, so 20 entries in it mean that no code occurs twice.
    QSet<QString> codes;
    for (const auto &language : languages)
        codes.insert(language.code);
    EXPECT_EQ(codes.size(), 20);
}

} // namespace
} // namespace orvane
