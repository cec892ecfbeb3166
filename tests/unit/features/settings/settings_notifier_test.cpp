/*
 * Drives the settings notifier as the settings page would and follows each change to the page's
 * state, to the provider cell the session reads and to the preference store. Most changes are
 * stored at once, while custom instructions reach the cell at once and the store after a typing
 * pause, a flush or disposal. The microphone choice depends on a listing that starts with the
 * notifier, so most tests wait for it first. Hotkeys and presets have notifiers of their own,
 * reached through the same container, and the tests check that the settings notifier passes
 * changes on to them and reports refusals.
 */
#include "features/presets/state/presets_providers.h"
#include "services/hotkey/hotkey_providers.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "unit/features/settings/settings_fixture.h"

#include <QSignalSpy>

namespace orvane {
namespace {

using namespace std::chrono_literals;

class SettingsNotifierTest : public test::SettingsFixture
{
protected:
    // The notifier once its first microphone listing has landed.
    std::shared_ptr<SettingsNotifier> readySettings()
    {
        auto settings = startSettings();
        // A listing that lands later would fill in the microphones and pick one in the middle of a
        // test, upsetting comparisons of the whole state. On a timeout the test is marked failed
        // but goes on.
        EXPECT_TRUE(test::waitUntil([&] { return !settings->state().isLoadingMics; }));
        return settings;
    }
};

// Each change: what the page's state, the cell the session reads and the preference file hold after it.
struct ChangeCase
{
    const char *what;
    std::function<void(SettingsNotifier &)> change;
    std::function<void(const SettingsState &, ProviderContainer &, PreferenceStore &)> check;
};

TEST_F(SettingsNotifierTest, EachChangeReachesTheStateTheSessionsCellAndTheStore)
{
    // The rows run one after another on one notifier and nothing is reset between them, so each
    // leaves its value behind for the new container at the end to load.
    const std::vector<ChangeCase> cases{
        {"language", [](SettingsNotifier &s) { s.setLanguage(QStringLiteral("de")); },
         [](const SettingsState &state, ProviderContainer &c, PreferenceStore &store) {
             EXPECT_EQ(state.language, "de");
             EXPECT_EQ(c.read(sttLanguageProvider), "de");
             EXPECT_EQ(store.getText("orvane_language"), QString("de"));
         }},
        {"one switch keeps the other three and stores all four",
         [](SettingsNotifier &s) { s.updateToggle({.restructure = true}); },
         [](const SettingsState &state, ProviderContainer &c, PreferenceStore &store) {
             // The defaults are true, true, false, false; setting only restructure gives true,
             // true, true, false. The fields left out of the update mean "unchanged", not false.
             const AiToggles expected{true, true, true, false};
             EXPECT_EQ(state.aiToggles, expected);
             EXPECT_EQ(c.read(aiTogglesProvider), expected);
             // None of the four keys was stored before, so finding them all shows that one change
             // writes the full set, defaults included.
             EXPECT_EQ(store.getBool("orvane_toggle_removeFillers"), true);
             EXPECT_EQ(store.getBool("orvane_toggle_fixGrammar"), true);
             EXPECT_EQ(store.getBool("orvane_toggle_restructure"), true);
             EXPECT_EQ(store.getBool("orvane_toggle_formatForContext"), false);
         }},
        {"show changes before pasting", [](SettingsNotifier &s) { s.setShowChangesBeforePasting(false); },
         [](const SettingsState &state, ProviderContainer &c, PreferenceStore &store) {
             EXPECT_FALSE(state.showChangesBeforePasting);
             EXPECT_FALSE(c.read(showChangesBeforePastingProvider));
             EXPECT_EQ(store.getBool("orvane_show_changes_before_pasting"), false);
         }},
        {"instructions reach the session at once and the store once flushed",
         [](SettingsNotifier &s) {
             s.setCustomInstructions(QStringLiteral("Use UK spelling."));
             // Writes what the typing pause would hold back, so the check can look at the store
             // without waiting.
             s.flushPendingSave();
         },
         [](const SettingsState &state, ProviderContainer &c, PreferenceStore &store) {
             EXPECT_EQ(state.customInstructions, "Use UK spelling.");
             EXPECT_EQ(c.read(customInstructionsProvider), "Use UK spelling.");
             EXPECT_EQ(store.getText("orvane_customInstructions"), QString("Use UK spelling."));
         }},
    };
    const auto settings = readySettings();
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*settings);
        c.check(settings->state(), *container, *store_);
    }

    // All of it is what the next start loads.
    ProviderContainer nextRun(overrides());
    // The new container shares the store but none of the first one's cells, so `load` has to come
    // before they are read.
    nextRun.read(settingsPersistenceProvider)->load();
    EXPECT_EQ(nextRun.read(sttLanguageProvider), "de");
    EXPECT_EQ(nextRun.read(aiTogglesProvider), (AiToggles{true, true, true, false}));
    EXPECT_EQ(nextRun.read(customInstructionsProvider), "Use UK spelling.");
    EXPECT_FALSE(nextRun.read(showChangesBeforePastingProvider));
}

TEST_F(SettingsNotifierTest, ThePageStartsFromTheStoredValues)
{
    // These must be stored before `startSettings`, whose `load` copies them into the cells the
    // notifier starts from.
    store_->setText("orvane_customInstructions", "Keep it short.");
    store_->setText("orvane_language", "eo");
    store_->setBool("orvane_toggle_fixGrammar", false);
    const auto settings = startSettings();
    EXPECT_EQ(settings->state().customInstructions, "Keep it short.");
    EXPECT_EQ(settings->state().language, "eo");
    // Only fixGrammar is stored; the other three keep their defaults, so true, true, false, false
    // becomes true, false, false, false.
    EXPECT_EQ(settings->state().aiToggles, (AiToggles{true, false, false, false}));
    EXPECT_TRUE(settings->state().showChangesBeforePasting);
}

TEST_F(SettingsNotifierTest, TypingWritesTheInstructionsOnceAfterThePauseAndDisposalWritesWhatIsLeft)
{
    const auto settings = readySettings();
    for (const char *text : {"U", "Us", "Use", "Use UK"})
        settings->setCustomInstructions(text);
    EXPECT_EQ(container->read(customInstructionsProvider), "Use UK");
    // No event loop has run since the first of the four calls, so a pause timer cannot have fired;
    // a value here could come only from the setter itself.
    EXPECT_FALSE(store_->contains("orvane_customInstructions")) << "no write per keystroke";

    // The limit has to be longer than the typing pause, since only the running event loop lets the
    // delayed write happen.
    ASSERT_TRUE(test::waitUntil([&] { return store_->contains("orvane_customInstructions"); }, 3s));
    EXPECT_EQ(store_->getText("orvane_customInstructions"), QString("Use UK"));

    settings->setCustomInstructions("Use UK spelling");
    // The store belongs to the fixture and outlives the container, so it can still be read
    // afterwards. The fixture's destructor disposes the container again, which `dispose` has to
    // tolerate.
    container->dispose(); // the app ends before the pause is over
    EXPECT_EQ(store_->getText("orvane_customInstructions"), QString("Use UK spelling"));
}

TEST_F(SettingsNotifierTest, AChangeTheStoreRefusesStaysInForceAndIsReported)
{
    const auto settings = readySettings();
    // The spy has to be connected before the change: the signal is expected by the time
    // `setLanguage` returns, with no event loop run in between.
    QSignalSpy failures(settings.get(), &SettingsNotifier::saveFailed);
    failWritesOf("orvane_language");
    settings->setLanguage("fr");
    // The refused write is not rolled back: the cell and the state both move to "fr", and only the
    // store lacks it.
    EXPECT_EQ(container->read(sttLanguageProvider), "fr");
    EXPECT_EQ(settings->state().language, "fr");
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0][0].toString(), "This change could not be saved. It applies until Orvane closes.");
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith("ERROR Settings: could not store the language"))
        << errors()[0].toStdString();
}

TEST_F(SettingsNotifierTest, TheDefaultMicrophoneIsChosenWhenTheListArrives)
{
    const auto settings = readySettings();
    EXPECT_EQ(settings->state().availableMics, mics);
    // With nothing selected yet, the first entry of the list is taken.
    EXPECT_EQ(settings->state().selectedMicId, QString("pipemic"));
    EXPECT_EQ(container->read(selectedMicIdProvider), QString("pipemic"));
    EXPECT_EQ(container->read(selectedMicLabelProvider), QString("Virtual microphone"));

    settings->setMic("usb-headset");
    EXPECT_EQ(container->read(selectedMicLabelProvider), QString("USB Headset"));
    // An id that is not in the list is accepted as it is, but its label is looked up in the list,
    // so the label becomes empty instead of keeping "USB Headset".
    settings->setMic("unplugged");
    EXPECT_EQ(container->read(selectedMicIdProvider), QString("unplugged"));
    EXPECT_EQ(container->read(selectedMicLabelProvider), std::nullopt);

    // The fresh list has no "unplugged" either, so the selection falls back to the first entry.
    test::awaitTask(settings->refreshMics());
    EXPECT_EQ(settings->state().selectedMicId, QString("pipemic"));
    // One listing came from starting the notifier and one from the refresh; `setMic` asks for
    // none.
    EXPECT_EQ(micListings, 2);
}

TEST_F(SettingsNotifierTest, NoMicrophonesOrAFailedListingLeaveTheSessionOnTheSystemDefault)
{
    // Emptied before the notifier exists, because it asks for its first listing as it starts.
    mics.clear();
    const auto settings = readySettings();
    EXPECT_TRUE(settings->state().availableMics.isEmpty());
    EXPECT_FALSE(settings->state().selectedMicId);
    EXPECT_FALSE(container->read(selectedMicIdProvider));

    mics = {{QStringLiteral("usb-headset"), QStringLiteral("USB Headset")}};
    test::awaitTask(settings->refreshMics());
    EXPECT_EQ(container->read(selectedMicIdProvider), QString("usb-headset"));

    // `listMics` now throws inside its coroutine. The notifier has to catch that, keep the headset
    // list, lower its loading flag and log one error.
    micsFail = true;
    test::awaitTask(settings->refreshMics());
    EXPECT_EQ(settings->state().availableMics, mics) << "a failed listing keeps the previous list";
    EXPECT_FALSE(settings->state().isLoadingMics);
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].startsWith("ERROR Failed to load microphones"));
}

TEST_F(SettingsNotifierTest, AHotkeyTakenElsewhereIsReportedAndThePreviousOneKept)
{
    const auto settings = readySettings();
    const auto hotkeyNotifier = container->read(hotkeyProvider);
    // Registers the combinations in force at start-up; without this there would be no earlier one
    // for a refused change to fall back to.
    test::awaitTask(hotkeyNotifier->loadAndRegisterAll());
    // The test never sets this one: it is what raw has after loading, so it is what must remain
    // after the refusal.
    const HotkeyCombo superShiftV{.usbHidUsage = 0x70019, .shift = true, .meta = true};
    const HotkeyCombo ctrlAltF5{.usbHidUsage = 0x7003E, .alt = true, .control = true};
    const HotkeyCombo ctrlAltF6{.usbHidUsage = 0x7003F, .alt = true, .control = true};
    // The fake refuses only this combination, which lets the F6 one go through later.
    hotkeys.taken << ctrlAltF5.definition();
    const SettingsState before = settings->state();

    test::awaitTask(settings->setHotkey(ctrlAltF5, DictationMode::raw));
    EXPECT_EQ(hotkeyNotifier->state().comboFor(DictationMode::raw), superShiftV);
    // Keeping the old combination in the state is not enough; it must also be registered with the
    // system component.
    EXPECT_TRUE(hotkeys.isLive(superShiftV.definition()));
    EXPECT_EQ(hotkeyNotifier->state().error, QString("Failed to register hotkey Ctrl+Alt+F5 for raw"));
    EXPECT_FALSE(store_->contains("hotkey_combo_raw"));
    EXPECT_TRUE(
        logger_->entries.contains("WARN SettingsNotifier: hotkey registration failed — Failed to register "
                                  "hotkey Ctrl+Alt+F5 for raw"));

    test::awaitTask(settings->setHotkey(ctrlAltF6, DictationMode::raw));
    EXPECT_EQ(hotkeyNotifier->state().comboFor(DictationMode::raw), ctrlAltF6);
    // A successful change also clears the error left by the refused one.
    EXPECT_FALSE(hotkeyNotifier->state().error);
    EXPECT_TRUE(store_->contains("hotkey_combo_raw"));
    EXPECT_TRUE(logger_->entries.contains("INFO SettingsNotifier: hotkey set successfully for raw"));
    EXPECT_EQ(settings->state(), before) << "hotkeys live in the hotkey state, not the settings state";
}

TEST_F(SettingsNotifierTest, AnAppliedPresetIsShownInForceAndStoredLikeTheSwitches)
{
    const auto settings = readySettings();
    const auto presets = container->read(presetsProvider);
    settings->applyPreset("default_email_mode");
    const AiToggles allOn{true, true, true, true};
    EXPECT_EQ(settings->state().aiToggles, allOn);
    EXPECT_EQ(container->read(aiTogglesProvider), allOn);
    // formatForContext is off by default, so a stored true can only come from the preset. Applying
    // through the settings notifier stores the switches, which the presets provider alone does not
    // do.
    EXPECT_EQ(store_->getBool("orvane_toggle_formatForContext"), true);
    EXPECT_EQ(presets->state().activePresetId, QString("default_email_mode"));

    settings->applyPreset("no such preset");
    EXPECT_EQ(settings->state().aiToggles, allOn);
    EXPECT_EQ(presets->state().activePresetId, QString("default_email_mode"));

    // Turning one switch off after the preset gives false, true, true, true, so the saved preset
    // must hold the switches as they are now, not those of Email Mode.
    settings->updateToggle({.removeFillers = false});
    settings->saveCurrentAsPreset("Meeting Notes");
    // Three built-ins plus the new one; the unknown id above added nothing.
    ASSERT_EQ(presets->state().presets.size(), 4);
    EXPECT_EQ(presets->state().presets.last().name, "Meeting Notes");
    EXPECT_EQ(presets->state().presets.last().toggles, (AiToggles{false, true, true, true}));
}

} // namespace
} // namespace orvane
