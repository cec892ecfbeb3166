/*
 * Takes the preset list through its life on a preference store: seeding with the built-ins, the
 * stored JSON form, applying, saving, deleting, failed writes and the move from the legacy key.
 * Notifiers and repositories made by the fixture share one store, logger and clock but no memory,
 * so making a second notifier plays an app restart and shows only what was really stored. Toggles
 * handed over by applying are collected in a list, except in the last test, which goes through a
 * provider container to reach the live toggles.
 */
#include "core/settings/settings_registry.h"
#include "features/presets/data/preset_codec.h"
#include "features/presets/state/presets_providers.h"
#include "features/settings/state/settings_providers.h"
#include "unit/features/store_test_fixture.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

class PresetsStoreTest : public test::StoreTestFixture
{
protected:
    std::shared_ptr<PresetsRepository> repository() const
    {
        return std::make_shared<PresetsRepository>(store_, logger_, clock_);
    }
    // The callback captures `this` and appends to `applied`, so a notifier must not be used after
    // the fixture is gone.
    std::shared_ptr<PresetsNotifier> notifier()
    {
        return std::make_shared<PresetsNotifier>(repository(), logger_, clock_,
                                                 [this](const AiToggles &toggles) { applied << toggles; });
    }
    static QStringList names(const QList<Preset> &presets)
    {
        QStringList result;
        for (const auto &preset : presets)
            result << preset.name;
        return result;
    }

    // Shared by every notifier of a test, so its size counts hand-overs from all of them together.
    QList<AiToggles> applied;
};

TEST_F(PresetsStoreTest, FirstStartWritesTheBuiltInPresets)
{
    auto presets = notifier();
    // No event loop runs between making the notifier and this check, so loading and the first
    // write have to be complete by the time `state()` returns.
    EXPECT_EQ(presets->state().presets, builtInPresets());
    EXPECT_EQ(names(presets->state().presets), QStringList({"Quick Notes", "Email Mode", "Fiction Writing"}));
    EXPECT_EQ(store_->getText(settings::presets.key), PresetCodec::encode(builtInPresets()));
    EXPECT_FALSE(presets->state().activePresetId.has_value());
}

TEST_F(PresetsStoreTest, CodecWritesTheDocumentedForm)
{
    // The positional switches are removeFillers, fixGrammar, restructure and formatForContext, in
    // that order; the single true must therefore come out as fixGrammar.
    const Preset preset{"default_fiction_writing", "Fiction Writing", {false, true, false, false}, true};
    // The text itself is compared, so key order and the absence of spaces are part of the form. An
    // encoder built on QJsonObject, which sorts its keys, would put isDefault before name and fail
    // here.
    EXPECT_EQ(PresetCodec::encode({preset}),
              R"([{"id":"default_fiction_writing","name":"Fiction Writing","toggles":{"removeFillers":false,)"
              R"("fixGrammar":true,"restructure":false,"formatForContext":false},"isDefault":true}])");
    EXPECT_EQ(PresetCodec::decode(PresetCodec::encode({preset})), QList<Preset>{preset});
}

TEST_F(PresetsStoreTest, CodecReadsOlderAndPartialPresets)
{
    // Missing toggles, toggles that are not an object and a null switch all read as false.
    // `is_default` counts only when `isDefault` is absent: with isDefault false and is_default
    // true the result is false, and in the last row the text "yes" is not even objected to.
    const struct
    {
        const char *json;
        AiToggles toggles;
        bool isDefault;
    } cases[] = {
        {R"({"id":"a","name":"n"})", {false, false, false, false}, false},
        {R"({"id":"a","name":"n","toggles":"all"})", {false, false, false, false}, false},
        {R"({"id":"a","name":"n","toggles":{"restructure":true,"fixGrammar":null}})",
         {false, false, true, false},
         false},
        {R"({"id":"a","name":"n","is_default":true})", {false, false, false, false}, true},
        {R"({"id":"a","name":"n","isDefault":false,"is_default":true})", {false, false, false, false}, false},
        {R"({"id":"a","name":"n","isDefault":true,"is_default":"yes"})", {false, false, false, false}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const QList<Preset> decoded = PresetCodec::decode("[" + QString::fromUtf8(c.json) + "]");
        ASSERT_EQ(decoded.size(), 1);
        EXPECT_EQ(decoded.first().toggles, c.toggles);
        EXPECT_EQ(decoded.first().isDefault, c.isDefault);
    }
}

TEST_F(PresetsStoreTest, AnUnreadableListIsKeptAsideAndReplacedByTheBuiltIns)
{
    // Wrong types are refused where absent or null values are not: a number as name, a text as
    // switch, a number as the only default marker. The last entry is not JSON at all.
    const char *unreadable[] = {
        R"([{"id":"a","name":7}])",
        R"([{"id":"a","name":"n","toggles":{"fixGrammar":"yes"}}])",
        R"([{"id":"a","name":"n","is_default":1}])",
        "presets",
    };
    for (const char *text : unreadable) {
        SCOPED_TRACE(text);
        store_->setText(settings::presets.key, QString::fromUtf8(text));
        const QString aside = asideKey(settings::presets.key);
        // A temporary notifier is enough, because loading also moves the old text aside and writes
        // the built-ins; the two checks below need only the store.
        EXPECT_EQ(notifier()->state().presets, builtInPresets());
        EXPECT_EQ(store_->getText(settings::presets.key), PresetCodec::encode(builtInPresets()));
        EXPECT_EQ(store_->getText(aside), QString::fromUtf8(text));
        // The next round must find its own text under the aside key, not a copy left by this one.
        store_->remove(aside);
    }
}

TEST_F(PresetsStoreTest, ApplyingMakesThePresetActiveAndHandsOverItsToggles)
{
    auto presets = notifier();
    presets->applyPreset("default_email_mode");
    EXPECT_EQ(presets->state().activePresetId, QString("default_email_mode"));
    EXPECT_EQ(applied, (QList<AiToggles>{AiToggles{true, true, true, true}}));
    EXPECT_EQ(infos(), QStringList{"INFO Applied preset: Email Mode"});

    // An unknown id must change nothing: the active preset stays Email Mode and no second set of
    // toggles is handed over.
    const PresetsState before = presets->state();
    presets->applyPreset("no-such-preset");
    EXPECT_EQ(presets->state(), before);
    EXPECT_EQ(applied.size(), 1);
    // Applying is not a change of the stored list.
    EXPECT_EQ(store_->getText(settings::presets.key), PresetCodec::encode(builtInPresets()));
}

TEST_F(PresetsStoreTest, SavesTheCurrentTogglesAsANewActivePreset)
{
    auto presets = notifier();
    const AiToggles toggles{false, false, true, true};
    presets->saveAsPreset(" Meeting Notes ", toggles);

    // A copy, because the list grows further down and later entries are compared with this one.
    const Preset saved = presets->state().presets.last();
    const auto millis
        = std::chrono::duration_cast<std::chrono::milliseconds>(clock_->wallNow().time_since_epoch()).count();
    // The id starts with the wall clock in milliseconds and an underscore. Reading the clock after
    // the save gives the same number because the test clock moves only when advanced.
    EXPECT_TRUE(saved.id.startsWith(QString::number(millis) + "_")) << saved.id.toStdString();
    EXPECT_EQ(saved.name, "Meeting Notes");
    EXPECT_EQ(saved.toggles, toggles);
    EXPECT_FALSE(saved.isDefault);
    EXPECT_EQ(presets->state().activePresetId, saved.id);
    // The log keeps the name as entered, spaces included, while the stored name is trimmed.
    EXPECT_EQ(infos().last(), "INFO Saved new preset:  Meeting Notes ");
    EXPECT_EQ(repository()->load(), presets->state().presets);

    // The id depends only on the time and the name as entered.
    presets->saveAsPreset(" Meeting Notes ", toggles);
    EXPECT_EQ(presets->state().presets.last().id, saved.id);
    clock_->advance(1ms);
    presets->saveAsPreset("Meeting Notes", toggles);
    // `section('_', 1)` drops everything up to the first underscore, so "1000_ab" would give "ab".
    // The millisecond prefix differs after the 1 ms step anyway; this compares the rest of the id.
    EXPECT_NE(presets->state().presets.last().id.section('_', 1), saved.id.section('_', 1));
}

TEST_F(PresetsStoreTest, DeletingClearsTheActiveMarkerAndSurvivesARestart)
{
    auto presets = notifier();
    presets->applyPreset("default_quick_notes");
    // Deleting a preset that is not active leaves the marker alone; only deleting the active one,
    // below, clears it.
    presets->deletePreset("default_email_mode");
    EXPECT_EQ(presets->state().activePresetId, QString("default_quick_notes"));

    presets->deletePreset("default_quick_notes");
    EXPECT_FALSE(presets->state().activePresetId.has_value());
    EXPECT_EQ(infos().last(), "INFO Deleted preset: default_quick_notes");
    EXPECT_EQ(names(notifier()->state().presets), QStringList{"Fiction Writing"});

    // The store now holds an empty list, which the next notifier must tell apart from a key that
    // was never written.
    presets->deletePreset("default_fiction_writing");
    EXPECT_TRUE(notifier()->state().presets.isEmpty())
        << "an emptied list is not refilled with the built-ins";
}

TEST_F(PresetsStoreTest, FailuresAreLoggedAndRecorded)
{
    auto presets = notifier();
    // Writes fail only from here on, after the notifier has stored the built-ins, so the first
    // failure comes from saving "Mine". The new preset stays in memory with the error beside it.
    failWritesOf(settings::presets.key);
    presets->saveAsPreset("Mine", {});
    EXPECT_EQ(names(presets->state().presets).last(), "Mine");
    ASSERT_TRUE(presets->state().error.has_value());
    EXPECT_EQ(errors().first(), "ERROR Failed to persist presets");

    // The check below takes the first error, which would otherwise still be the one from the
    // failed save.
    logger_->entries.clear();
    store_->remove(settings::presets.key); // nothing stored, and the built-ins cannot be written
    auto failed = notifier();
    EXPECT_TRUE(failed->state().presets.isEmpty());
    EXPECT_FALSE(failed->state().isLoading);
    EXPECT_TRUE(failed->state().error.has_value());
    EXPECT_EQ(errors().first(), "ERROR Failed to load presets");
}

TEST_F(PresetsStoreTest, MigratesTheLegacyKeyOnlyWhenItsListIsReadable)
{
    const QString legacy = PresetCodec::encode({{"mine", "Mine", {true, false, true, false}, false}});
    // Valid JSON, but the id is a number and there is no name, so the codec refuses it.
    const QString broken = R"([{"id":1}])";
    const QStringList builtIns = names(builtInPresets());
    // The last row supplies neither text and builds on what the row before it left in the store,
    // so the two must stay together in this order.
    checkMigration(settings::presets.key, settings::presets.legacyKey, settings::presets.legacyKey,
                   {
                       {"legacy only", legacy, std::nullopt, {"Mine"}, true, std::nullopt, std::nullopt},
                       {"both", legacy, PresetCodec::encode(builtInPresets()), builtIns, false, std::nullopt,
                        std::nullopt},
                       {"empty legacy", "", std::nullopt, builtIns, false, std::nullopt, std::nullopt},
                       // The built-ins are written, so the next load finds both keys and keeps the
                       // unreadable legacy text aside.
                       {"unreadable legacy", broken, std::nullopt, builtIns, false, broken, std::nullopt},
                       {"unreadable legacy, next load", std::nullopt, std::nullopt, builtIns, false,
                        std::nullopt, broken},
                   },
                   [&] { return names(repository()->load()); });
}

TEST_F(PresetsStoreTest, TheProviderAppliesToTheLiveTogglesWithoutSavingThem)
{
    ProviderContainer container(overrides());
    container.read(presetsProvider)->applyPreset("default_fiction_writing");
    EXPECT_EQ(container.read(aiTogglesProvider), (AiToggles{false, true, false, false}));
    // Applying through this provider changes only the live cell. This switch is false in the
    // preset and true by default, and still no key for it may appear in the store.
    EXPECT_FALSE(store_->contains("orvane_toggle_removeFillers"));
}

} // namespace
} // namespace orvane
