// The settings page driven as a person would, over the real settings, presets and hotkey notifiers on a
// real preference file; the account comes from a scripted sign-in service.
#include "core/platform/compositor_config.h"
#include "fakes/scripted_llm_service.h"
#include "features/auth/data/auth_error.h"
#include "features/auth/state/auth_providers.h"
#include "features/dictionary/ui/custom_dictionary_screen.h"
#include "features/hotkeys/ui/compositor_bindings_section.h"
#include "features/hotkeys/ui/hotkey_recorder.h"
#include "features/presets/state/presets_providers.h"
#include "features/settings/state/engine_settings_providers.h"
#include "features/settings/ui/mode_indicator.h"
#include "features/settings/ui/settings_screen.h"
#include "features/snippets/ui/snippets_screen.h"
#include "main/app_pages_factory.h"
#include "services/hotkey/hotkey_providers.h"
#include "services/llm/llm_providers.h"
#include "services/llm/no_op_llm_service.h"
#include "services/stt/stt_service_provider.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_error_reporter.h"
#include "support/widget_lookup.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_card.h"
#include "ui/controls/app_dialog.h"
#include "ui/controls/app_text_field.h"
#include "ui/controls/code_block.h"
#include "ui/navigation/page_stack.h"
#include "ui/theme/app_theme.h"
#include "unit/features/settings/settings_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// The indicator puts this name between "Audio" and "Paste", so the expected lines below repeat it
// word for word.
const QString kEngineName = QStringLiteral("Offline recognizer");

// The account's backend as a test scripts it: a stored session or none, and sign-ins that fail.
class ScriptedAuthService final : public AuthService
{
public:
    // The co_return after the throw is never reached, but it makes the function a coroutine: the
    // error is kept in the task and comes out where the caller awaits it, not at the call.
    QCoro::Task<AuthResponse> signInWithGoogle() override
    {
        throw AuthError(QStringLiteral("the browser closed"), AuthError::signInFailedText());
        co_return {};
    }
    // Awaiting the Google sign-in passes its AuthError on, so both ways fail alike.
    QCoro::Task<AuthResponse> signInWithApple() override { co_return co_await signInWithGoogle(); }
    void cancelSignIn() override { }
    bool isGoogleSignInAvailable() const override { return true; }
    bool isAppleSignInAvailable() const override { return false; }
    bool remembersSession() const override { return true; }
    // Hands the same token back with a new lifetime, so a refresh succeeds without changing the
    // session. With no stored user the answer carries an empty one.
    QCoro::Task<AuthResponse> refreshToken(QString token) override
    {
        co_return AuthResponse{
            .accessToken = token, .expiresIn = 3600, .user = storedUser.value_or(AuthUser{})};
    }
    QCoro::Task<> persistAuth(AuthResponse) override { co_return; }
    QCoro::Task<std::optional<QString>> getStoredToken() override
    {
        // The token follows from storedUser, so a test scripts a whole session by setting the
        // user, and the two cannot disagree.
        co_return storedUser ? std::optional<QString>(QStringLiteral("token")) : std::nullopt;
    }
    QCoro::Task<std::optional<QString>> getStoredTokenAllowExpired() override
    {
        co_return co_await getStoredToken();
    }
    QCoro::Task<std::optional<AuthUser>> getStoredUser() override
    {
        co_return std::optional<AuthUser>(storedUser);
    }
    QCoro::Task<> clearAuth() override
    {
        // This is what ends the scripted session: from here on the stored token and the stored
        // user both read as none.
        storedUser.reset();
        co_return;
    }
    QCoro::Task<> signOut(QString) override
    {
        // Counts the call and leaves storedUser alone. Forgetting the session is the work of
        // clearAuth().
        ++signOuts;
        co_return;
    }
    QCoro::Task<> deleteAccount(QString) override { co_return; }

    // Set it before open() to start signed in. Left empty, the page starts signed out.
    std::optional<AuthUser> storedUser;
    int signOuts = 0;
};

// The constructor only prepares the overrides, and the container is made later by startSettings().
// A test therefore scripts the store, the microphones, the account and further overrides first,
// then calls open(), and reads `container` after that.
class SettingsScreenTest : public test::SettingsFixture
{
protected:
    SettingsScreenTest()
    {
        // The language-model override must stay last: one test removes it with pop_back() to get
        // the app's own provider, and another appends a replacement that wins over it.
        extraOverrides = {
            authNotifierProvider.overrideWith([this](ProviderRef &ref) {
                return std::make_shared<AuthNotifier>(auth, std::make_shared<test::RecordingErrorReporter>(),
                                                      ref.read(loggerProvider));
            }),
            sttEngineNameProvider.overrideWithValue(std::make_shared<QString>(kEngineName)),
            llmServiceProvider.overrideWithValue(std::make_shared<NoOpLlmService>()),
        };
    }

    ~SettingsScreenTest() override
    {
        // The page holds a reference to the container, which belongs to the base class and is
        // destroyed after this body. So the stack goes first, and the short spin lets work that is
        // already queued run while the container still exists.
        stack.reset();
        test::spinFor(10ms);
    }

    // The page pushed over a root page, as the main window opens it, with its first listings done.
    SettingsScreen &open()
    {
        // The look is the application's, so the pictures show what a user sees.
        static const bool themed = (AppTheme::apply(*qApp, *logger_), true);
        // The static's initializer runs at the first open() of the test program, and later calls
        // keep the look it applied.
        Q_UNUSED(themed);
        startSettings();
        // The plain widget is the root page, so the depth is 2 with the settings open and 1 after
        // Back.
        stack = std::make_unique<PageStack>(new QWidget);
        AppPages pages;
        pages.dictionary = [] { return namedPage(QStringLiteral("dictionary page")); };
        pages.snippets = [] { return namedPage(QStringLiteral("snippets page")); };
        auto *screen = new SettingsScreen(*container, pages);
        stack->push(screen);
        stack->resize(480, 900);
        stack->show();
        // The microphones are listed asynchronously. Without this wait a test could look for the
        // microphone choice while the list is still loading.
        EXPECT_TRUE(
            test::waitUntil([&] { return !container->read(settingsProvider)->state().isLoadingMics; }));
        test::spinFor(20ms);
        return *screen;
    }

    static AppPage *namedPage(const QString &name)
    {
        auto *page = new AppPage;
        page->setObjectName(name);
        return page;
    }

    // Presses the tab with the mouse at its centre instead of setting the index, so the tab bar's
    // own handling is tested too. A label that matches no tab clicks nothing, and the checks after
    // it then fail.
    static void clickTab(SettingsScreen &screen, const QString &label)
    {
        auto *tabs = screen.findChild<QTabBar *>();
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == label)
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        }
        test::spinFor(10ms);
    }

    // A missing button fails the test here and comes back as null, which click() refuses in turn.
    static QAbstractButton *button(const QWidget &root, const QString &name)
    {
        QAbstractButton *found = test::findButton(&root, name);
        EXPECT_NE(found, nullptr) << "no shown control named " << name.toStdString();
        return found;
    }

    static void click(QWidget *widget)
    {
        // ASSERT_NE leaves this helper and not the calling test: the failure is recorded and the
        // test goes on with its next line.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        test::spinFor(10ms);
    }

    // Answers the dialog open over `root` with its confirm button, after `type` went into its field.
    static void confirmDialog(const QWidget &root, const QString &type = {})
    {
        AppDialog *dialog = nullptr;
        // The dialog may open a few event-loop turns after the click that asked for it, so it is
        // waited for. It must be a descendant of `root` to be found.
        ASSERT_TRUE(test::waitUntil([&] { return (dialog = root.findChild<AppDialog *>()) != nullptr; }));
        // Typed key by key into the inner editor, as a person would. An empty `type` leaves the
        // dialog alone, which suits questions that have no field.
        if (!type.isEmpty())
            QTest::keyClicks(dialog->findChild<AppTextField *>()->editor(), type);
        click(dialog->confirmButton());
        test::spinFor(20ms);
    }

    static void screenshot(SettingsScreen &screen, const QString &name)
    {
        // Saving an image does not create missing folders, so the folder is made first. The
        // picture takes in the whole window and not just the page.
        QDir().mkpath(QStringLiteral(ORVANE_SCREENSHOT_DIR));
        EXPECT_TRUE(
            screen.window()->grab().save(QStringLiteral(ORVANE_SCREENSHOT_DIR "/settings-%1.png").arg(name)));
    }

    // The same object goes to the notifier through the override, so a change made here is seen by
    // the running page.
    std::shared_ptr<ScriptedAuthService> auth = std::make_shared<ScriptedAuthService>();
    std::unique_ptr<PageStack> stack;
};

TEST_F(SettingsScreenTest, OpensOnTheAiTabAndTheTabsShowTheirSections)
{
    SettingsScreen &screen = open();
    struct TabCase
    {
        QString tab;
        QStringList shown;
        QStringList hidden;
    };
    // The hidden texts belong to the other tabs, so a section that stays visible after a switch
    // fails the case as surely as a missing one.
    const std::vector<TabCase> cases{
        {"AI", {"AI Controls", "Presets", "Custom instructions"}, {"Language", "Not signed in"}},
        {"General", {"Custom Dictionary", "Snippets", "Language", "Microphone", "Startup"}, {"AI Controls"}},
        {"Account", {"Account", "Not signed in", "Orvane v1.0.1"}, {"Language", "AI Controls"}},
    };
    // Checked before the first click, because the loop below selects the AI tab itself.
    EXPECT_EQ(screen.findChild<QTabBar *>()->currentIndex(), 0);
    for (const TabCase &c : cases) {
        SCOPED_TRACE(c.tab.toStdString());
        clickTab(screen, c.tab);
        for (const QString &text : c.shown)
            EXPECT_NE(test::findLabel(&screen, text), nullptr) << text.toStdString();
        for (const QString &text : c.hidden)
            EXPECT_EQ(test::findLabel(&screen, text), nullptr) << text.toStdString();
    }
    click(button(screen, "Back"));
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(SettingsScreenTest, TheGeneralCardsOpenTheAppsSnippetsAndDictionaryPages)
{
    startSettings();
    stack = std::make_unique<PageStack>(new QWidget);
    auto *screen = new SettingsScreen(*container, makeAppPages(*container));
    stack->push(screen);
    stack->resize(480, 900);
    stack->show();
    clickTab(*screen, "General");
    click(test::findShown<AppCard>(screen, "Custom Dictionary"));
    EXPECT_NE(qobject_cast<CustomDictionaryScreen *>(stack->top()), nullptr);
    click(button(*stack->top(), "Back"));
    click(test::findShown<AppCard>(screen, "Snippets"));
    EXPECT_NE(qobject_cast<SnippetsScreen *>(stack->top()), nullptr);
    click(button(*stack->top(), "Back"));
    // The same screen object is on top again: the opened pages were pushed over it, and it was not
    // rebuilt on the way back.
    EXPECT_EQ(stack->top(), screen);
}

TEST_F(SettingsScreenTest, SwitchesReachTheSessionAndTheModeIndicatorFollowsThem)
{
    // These two are switched off beforehand and the other two start off, so no AI step is on and
    // the title reads "STT Only". Any one of them on would give "AI Enhanced".
    store_->setBool("orvane_toggle_removeFillers", false);
    store_->setBool("orvane_toggle_fixGrammar", false);
    SettingsScreen &screen = open();
    auto *indicator = screen.findChild<ModeIndicator *>();
    EXPECT_EQ(indicator->title(), "STT Only");
    EXPECT_EQ(indicator->line(), "Audio → Offline recognizer → Paste");

    auto *punctuation = button(screen, "Punctuation & capitalization");
    EXPECT_TRUE(punctuation->isChecked());
    EXPECT_FALSE(punctuation->isEnabled()) << "punctuation is not a setting";

    click(button(screen, "Restructure sentences"));
    // Only the third flag changed. The fourth was not touched and is still false.
    EXPECT_EQ(container->read(aiTogglesProvider), (AiToggles{false, false, true, false}));
    EXPECT_EQ(store_->getBool("orvane_toggle_restructure"), true);
    EXPECT_EQ(indicator->title(), "AI Enhanced");
    // The title follows the switches, but the line follows what will really run: with
    // NoOpLlmService there is no language-model step, and the notice tells the user so.
    EXPECT_EQ(indicator->line(), "Audio → Offline recognizer → Paste");
    EXPECT_NE(test::findLabel(&screen, "No language model is configured: text is pasted as spoken"), nullptr);

    auto *showChanges = button(screen, "Show changes before pasting");
    EXPECT_TRUE(showChanges->isChecked());
    // The switch starts on, so one click turns it off, in the provider and in the store alike.
    click(showChanges);
    EXPECT_FALSE(container->read(showChangesBeforePastingProvider));
    EXPECT_EQ(store_->getBool("orvane_show_changes_before_pasting"), false);
}

TEST_F(SettingsScreenTest, WithALanguageModelTheIndicatorNamesItsStep)
{
    // Appended after the fixture's NoOpLlmService override for the same provider, and the later
    // one takes effect. It has to happen before open(), which builds the container.
    extraOverrides.push_back(
        llmServiceProvider.overrideWithValue(std::make_shared<fakes::ScriptedLlmService>()));
    SettingsScreen &screen = open();
    auto *indicator = screen.findChild<ModeIndicator *>();
    EXPECT_EQ(indicator->line(), "Audio → Offline recognizer → Language model → Paste");
    EXPECT_EQ(test::findLabel(&screen, "No language model is configured: text is pasted as spoken"), nullptr);
    screenshot(screen, "ai");
}

TEST_F(SettingsScreenTest, TheIndicatorFollowsALanguageModelSetUpWhileThePageIsOpen)
{
    // The app's own language-model provider (the last override stands it in), which follows the gateway
    // the Language model section stores.
    extraOverrides.pop_back();
    SettingsScreen &screen = open();
    // Looked up once and kept, so the checks after the save prove that the indicator on the open
    // page changed, not that a new page was built.
    const auto *indicator = screen.findChild<ModeIndicator *>();
    EXPECT_EQ(indicator->line(), "Audio → Offline recognizer → Paste");

    const auto languageModel = container->read(languageModelSettingsProvider);
    ASSERT_TRUE(test::awaitTask(
        languageModel->save(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("local-llama"), QString())));
    // No further wait is needed: by the time the awaited save is done, the indicator has already
    // followed.
    EXPECT_EQ(indicator->line(), "Audio → Offline recognizer → Language model → Paste");
    EXPECT_EQ(test::findLabel(&screen, "No language model is configured: text is pasted as spoken"), nullptr);
}

TEST_F(SettingsScreenTest, InstructionsStartSavedAndAreStoredOnceTypingPausesOrWhenThePageCloses)
{
    store_->setText("orvane_customInstructions", "Keep it short.");
    SettingsScreen &screen = open();
    auto *editor = test::findShown<QPlainTextEdit>(&screen, "Custom instructions");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), "Keep it short.");

    // The cursor stands at the start of a loaded text, so without this move the typed words would
    // land in front of "Keep it short."
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " Thanks");
    // The provider follows at each key, so a dictation started now would use the new text, while
    // the store still holds the old one until typing pauses.
    EXPECT_EQ(container->read(customInstructionsProvider), "Keep it short. Thanks");
    EXPECT_EQ(store_->getText("orvane_customInstructions"), QString("Keep it short."))
        << "not a write per key";
    ASSERT_TRUE(test::waitUntil(
        [&] { return store_->getText("orvane_customInstructions") == QString("Keep it short. Thanks"); },
        3s));

    // Back is clicked straight after this key, before the pause that triggers a save has passed.
    // Closing the page must therefore write the pending text itself, or the "!" would be lost.
    QTest::keyClicks(editor, "!");
    click(button(screen, "Back"));
    EXPECT_EQ(store_->getText("orvane_customInstructions"), QString("Keep it short. Thanks!"));
}

TEST_F(SettingsScreenTest, PresetsApplySaveAndDeleteFromTheirChips)
{
    SettingsScreen &screen = open();
    click(button(screen, "Email Mode"));
    // The preset switches all four flags on, "Format for context" among them, whatever they were
    // before.
    EXPECT_EQ(container->read(aiTogglesProvider), (AiToggles{true, true, true, true}));
    EXPECT_TRUE(button(screen, "Format for context")->isChecked());
    EXPECT_TRUE(button(screen, "Email Mode")->isChecked()) << "the active preset is drawn selected";
    // Email Mode comes with the app and offers no delete button, unlike the preset saved below.
    EXPECT_EQ(test::findButton(&screen, "Delete Preset Email Mode"), nullptr);

    // Restructuring was switched on by the preset, so this click turns it off. The toggles are
    // then true, true, false, true, which is what the new preset must hold.
    click(button(screen, "Restructure sentences"));
    click(button(screen, "Save current"));
    // The spaces around the name are trimmed before it is stored.
    confirmDialog(screen, "  Meeting Notes  ");
    const auto presets = container->read(presetsProvider);
    // Three presets come with the app and the saved one is added at the end. Deleting it brings
    // the count back to three.
    ASSERT_EQ(presets->state().presets.size(), 4);
    EXPECT_EQ(presets->state().presets.last().name, "Meeting Notes");
    EXPECT_EQ(presets->state().presets.last().toggles, (AiToggles{true, true, false, true}));
    screenshot(screen, "ai-presets");

    click(button(screen, "Delete Preset Meeting Notes"));
    confirmDialog(screen);
    EXPECT_EQ(presets->state().presets.size(), 3);
    EXPECT_EQ(test::findButton(&screen, "Meeting Notes"), nullptr);
}

TEST_F(SettingsScreenTest, GeneralTabOpensPagesAndChangesLanguageMicrophoneAndStartAtLogin)
{
    SettingsScreen &screen = open();
    clickTab(screen, "General");
    screenshot(screen, "general");

    click(test::findShown<AppCard>(&screen, "Custom Dictionary"));
    EXPECT_EQ(stack->top()->objectName(), "dictionary page");
    stack->pop();
    click(test::findShown<AppCard>(&screen, "Snippets"));
    EXPECT_EQ(stack->top()->objectName(), "snippets page");
    stack->pop();
    test::spinFor(10ms);

    auto *language = test::findShown<QComboBox>(&screen, "Language");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->currentText(), "English");
    // The choice is changed from the keyboard: with the focus set, Down moves to the next entry,
    // here from English to "es", without opening the list.
    language->setFocus();
    QTest::keyClick(language, Qt::Key_Down);
    EXPECT_EQ(container->read(sttLanguageProvider), "es");
    EXPECT_EQ(store_->getText("orvane_language"), QString("es"));

    auto *microphone = test::findShown<QComboBox>(&screen, "Microphone");
    ASSERT_NE(microphone, nullptr);
    EXPECT_EQ(microphone->currentText(), "Virtual microphone");
    microphone->setFocus();
    // One entry down from "Virtual microphone" is the headset. What the provider keeps is the
    // device's id, not the name shown.
    QTest::keyClick(microphone, Qt::Key_Down);
    EXPECT_EQ(container->read(selectedMicIdProvider), QString("usb-headset"));

    // The switch is judged by its effect on disk: the first click creates this autostart entry and
    // the second removes it.
    const QString entry = dir_.filePath("autostart/orvane.desktop");
    click(button(screen, "Start at Login"));
    EXPECT_TRUE(QFile::exists(entry));
    click(button(screen, "Start at Login"));
    EXPECT_FALSE(QFile::exists(entry));
}

TEST_F(SettingsScreenTest, ARecordedHotkeyIsRegisteredAndARefusedOneIsNamedWhileTheOldOneStays)
{
    SettingsScreen &screen = open();
    const auto hotkeyNotifier = container->read(hotkeyProvider);
    // Registered first, so that each mode holds its default combination and the refusal below has
    // an old one to keep.
    test::awaitTask(hotkeyNotifier->loadAndRegisterAll());
    clickTab(screen, "General");
    for (const char *title : {"Raw Dictation", "AI-Enhanced Dictation", "Quick Note"})
        EXPECT_NE(test::findLabel(&screen, title), nullptr) << title;
    const auto recorders = screen.findChildren<HotkeyRecorder *>();
    // The recorders are used by position below: index 0 belongs to raw dictation and index 2 to
    // the quick note, in the order of the titles above.
    ASSERT_EQ(recorders.size(), 3);

    const HotkeyCombo ctrlAltF5{.usbHidUsage = 0x7003E, .alt = true, .control = true};
    // Marked as taken before it is recorded, so the scripted hotkey service refuses exactly this
    // combination.
    hotkeys.taken << ctrlAltF5.definition();
    emit recorders[0]->comboRecorded(ctrlAltF5);
    const QString refused = QStringLiteral("Failed to register hotkey Ctrl+Alt+F5 for raw");
    ASSERT_TRUE(test::waitUntil([&] { return test::findLabel(&screen, refused) != nullptr; }));
    // The refused combination did not replace the old one, neither in part nor for display.
    EXPECT_EQ(hotkeyNotifier->state().comboFor(DictationMode::raw),
              HotkeyNotifier::defaultCombo(DictationMode::raw));
    screenshot(screen, "general-hotkey-refused");

    const HotkeyCombo ctrlAltF6{.usbHidUsage = 0x7003F, .alt = true, .control = true};
    // A different mode gets a free combination. Its success also takes down the refusal that was
    // shown for raw dictation.
    emit recorders[2]->comboRecorded(ctrlAltF6);
    ASSERT_TRUE(test::waitUntil([&] { return test::findLabel(&screen, refused) == nullptr; }));
    EXPECT_EQ(hotkeyNotifier->state().comboFor(DictationMode::quickNote), ctrlAltF6);
    EXPECT_TRUE(store_->contains("hotkey_combo_quickNote"));
}

TEST_F(SettingsScreenTest, WithNoMicrophoneRetryListsThemAgain)
{
    // Emptied before open(), because the devices are listed while the page starts.
    mics.clear();
    SettingsScreen &screen = open();
    clickTab(screen, "General");
    EXPECT_NE(test::findLabel(&screen, "No microphones detected"), nullptr);
    EXPECT_EQ(test::findShown<QComboBox>(&screen, "Microphone"), nullptr);
    screenshot(screen, "general-no-microphone");

    // Plugging in a device changes nothing on the page by itself. The new list is read when Retry
    // is clicked.
    mics = {{QStringLiteral("usb-headset"), QStringLiteral("USB Headset")}};
    click(button(screen, "Retry"));
    ASSERT_TRUE(
        test::waitUntil([&] { return test::findShown<QComboBox>(&screen, "Microphone") != nullptr; }));
    EXPECT_EQ(test::findLabel(&screen, "No microphones detected"), nullptr);
    // The one device found also becomes the selected one, without a choice by the user.
    EXPECT_EQ(container->read(selectedMicIdProvider), QString("usb-headset"));
}

TEST_F(SettingsScreenTest, SignedOutTheAccountTabOffersSignInAndShowsItsFailure)
{
    SettingsScreen &screen = open();
    clickTab(screen, "Account");
    EXPECT_NE(test::findLabel(&screen, "Not signed in"), nullptr);
    // The scripted service reports Apple sign-in as unavailable, and the page leaves the button
    // out instead of disabling it.
    EXPECT_EQ(test::findButton(&screen, "Sign in with Apple"), nullptr) << "not offered on this platform";
    click(button(screen, "Sign in with Google"));
    // The page shows the sentence meant for users. "the browser closed", the other text of the
    // thrown error, is not what is waited for.
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::findLabel(&screen, "Sign-in failed. Please try again.") != nullptr; }));
    screenshot(screen, "account-signed-out");
}

TEST_F(SettingsScreenTest, SignedInTheAccountTabShowsTheUserAndSignsOutAfterAsking)
{
    // Stored before open(), so the notifier finds a session when it starts and no sign-in is
    // needed.
    auth->storedUser
        = AuthUser{.id = "u1", .email = "ada@example.org", .name = "Ada Lovelace", .provider = "google"};
    SettingsScreen &screen = open();
    clickTab(screen, "Account");
    ASSERT_TRUE(test::waitUntil([&] { return test::findLabel(&screen, "Ada Lovelace") != nullptr; }));
    EXPECT_NE(test::findLabel(&screen, "ada@example.org"), nullptr);
    EXPECT_EQ(test::findLabel(&screen, "Not signed in"), nullptr);
    screenshot(screen, "account-signed-in");

    click(test::findShown<AppCard>(&screen, "Sign out"));
    // The first click only asks. The session ends once the dialog is confirmed.
    confirmDialog(screen);
    ASSERT_TRUE(test::waitUntil([&] { return test::findLabel(&screen, "Not signed in") != nullptr; }));
    // Exactly one call reached the service, so the sign-out was not merely a local change of the
    // page.
    EXPECT_EQ(auth->signOuts, 1);
}

// A compositor's loaded configuration as the test scripts it: this answer (or none) a moment after each
// request, as a compositor's socket would give it.
class ScriptedCompositorConfig final : public CompositorConfig
{
public:
    // `reads` counts at the request and `answered` after the delay, so they differ while a request
    // is under way. The delay leaves a test time to see the page waiting, and `answer` is read at
    // its end.
    QCoro::Task<std::optional<QString>> loadedConfig() override
    {
        ++reads;
        co_await QCoro::sleepFor(300ms);
        ++answered;
        co_return std::optional<QString>(answer); // a copy: QCoro moves from a named member
    }

    // Left empty, it stands for a compositor that was asked but gave no configuration.
    std::optional<QString> answer;
    int reads = 0;
    int answered = 0;
};

// The General tab of a Wayland session, with the default hotkeys registered and this test program found
// on PATH as "orvane", as an installed program is.
class WaylandSettingsScreenTest : public SettingsScreenTest
{
protected:
    // PATH is saved in the initializer, before the body changes it. The link then makes this test
    // program findable under the name "orvane" in a temporary folder.
    WaylandSettingsScreenTest()
        : path_(qgetenv("PATH"))
    {
        QFile::link(QCoreApplication::applicationFilePath(), bin_.filePath(QStringLiteral("orvane")));
        findOnPath(true);
    }

    // Whether the shell finds this program as "orvane", as an installed one, or only by its path, as a
    // build run from its tree.
    void findOnPath(bool found) { qputenv("PATH", found ? bin_.path().toUtf8() + ':' + path_ : path_); }

    ~WaylandSettingsScreenTest() override
    {
        // A read still under way when the test ends would never finish.
        EXPECT_TRUE(test::waitUntil([this] { return config.answered == config.reads; }));
        // The environment belongs to the whole process, so without this the tests that follow
        // would search a folder that is gone.
        qputenv("PATH", path_);
    }

    SettingsScreen &openGeneral(WaylandSession session)
    {
        // The session must be set before open(), which builds the container from it. The hotkeys
        // are registered afterwards, and the tab is shown last, with the combinations already in
        // place.
        wayland = session;
        SettingsScreen &screen = open();
        test::awaitTask(container->read(hotkeyProvider)->loadAndRegisterAll());
        clickTab(screen, "General");
        return screen;
    }

    // The page scrolled to the section, kept as settings-<name>.png.
    void screenshotBindings(SettingsScreen &screen, const QString &name)
    {
        auto *section = screen.findChild<CompositorBindingsSection *>();
        ASSERT_NE(section, nullptr);
        // Climbs from the section to the nearest visible scroll area and scrolls that one. Without
        // it a section below the fold would be missing from the picture.
        for (QWidget *up = section->parentWidget(); up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up); scroll && scroll->isVisible()) {
                scroll->ensureWidgetVisible(section, 0, 0);
                break;
            }
        }
        test::spinFor(20ms);
        screenshot(screen, name);
    }

    // The lines the section shows, as a person selecting them all would copy them.
    static QString shownLines(const QWidget &root)
    {
        const auto *block = test::findShown<CodeBlock>(&root, "Desktop key bindings");
        // An absent block gives an empty string, so a comparison fails with a readable message
        // instead of a crash.
        return block ? block->toPlainText() : QString();
    }

    // Counts instead of finding one, because the same verdict appears once per hotkey. Labels on a
    // hidden tab are not visible to the root and are left out.
    static int shownLabels(const QWidget &root, const QString &text)
    {
        const auto labels = root.findChildren<QLabel *>();
        return int(std::count_if(labels.begin(), labels.end(), [&](const QLabel *label) {
            return label->isVisibleTo(&root) && label->text() == text;
        }));
    }

    ScriptedCompositorConfig config;

private:
    QTemporaryDir bin_;
    QByteArray path_;
};

// Two lines per hotkey, raw, AI and note in turn: the press line at an even index starts and the
// release line after it stops. So changing the raw hotkey touches indexes 0 and 1 alone.
const QStringList kSwayLines{
    "bindsym --no-repeat Mod4+Shift+v exec orvane start raw",
    "bindsym --release Mod4+Shift+v exec orvane stop",
    "bindsym --no-repeat Mod4+Shift+a exec orvane start ai",
    "bindsym --release Mod4+Shift+a exec orvane stop",
    "bindsym --no-repeat Mod4+Shift+n exec orvane start note",
    "bindsym --release Mod4+Shift+n exec orvane stop",
};

// The scripted configuration spells the keys unlike the lines shown: through the $mod variable,
// with the modifiers swapped, a capital A, a double space and a braced block. All of these must
// still be recognised as the same bindings.
TEST_F(WaylandSettingsScreenTest, OnSwayTheLinesFollowTheHotkeysAndSayWhichAreInForce)
{
    // Raw and AI as the user wrote them; the note's lines are not there.
    config.answer = "set $mod Mod4\n"
                    "bindsym --no-repeat $mod+Shift+v exec orvane start raw\n"
                    "bindsym --release $mod+Shift+v exec orvane stop\n"
                    "bindsym --no-repeat Shift+$mod+A  exec orvane start ai\n"
                    "bindsym --release {\n  $mod+Shift+a exec orvane stop\n}\n";
    SettingsScreen &screen = openGeneral({.desktop = WaylandSession::Desktop::sway, .config = &config});
    EXPECT_NE(test::findLabel(&screen, "Desktop key bindings"), nullptr);
    EXPECT_EQ(shownLines(screen), kSwayLines.join('\n'));
    EXPECT_NE(test::findLabel(&screen, "Checking the desktop's configuration…"), nullptr)
        << "the page is shown before the compositor answers";

    // The verdict is given per hotkey and not per line: the four lines found make two "In force",
    // and the two missing note lines make one "Not found".
    ASSERT_TRUE(test::waitUntil([&] { return shownLabels(screen, "In force") == 2; }));
    EXPECT_EQ(shownLabels(screen, "Not found in sway's configuration"), 1);
    EXPECT_EQ(test::findLabel(&screen, "Checking the desktop's configuration…"), nullptr);
    screenshotBindings(screen, "general-wayland-sway");

    click(button(screen, "Copy"));
    // The copied text ends with a line break that the shown text does not have, so it can be
    // pasted above other lines of a configuration.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kSwayLines.join('\n') + '\n');
    EXPECT_NE(test::findButton(&screen, "Copied"), nullptr) << "the button says it copied";

    // A new raw hotkey: its lines change, and the loaded configuration does not hold them.
    const HotkeyCombo ctrlAltF6{.usbHidUsage = 0x7003F, .alt = true, .control = true};
    emit screen.findChildren<HotkeyRecorder *>().at(0)->comboRecorded(ctrlAltF6);
    // The count falls from two to one and "Not found" rises from one to two, since the
    // configuration still binds the old raw keys.
    ASSERT_TRUE(test::waitUntil([&] { return shownLabels(screen, "In force") == 1; }));
    QStringList changed = kSwayLines;
    changed[0] = "bindsym --no-repeat Ctrl+Alt+F6 exec orvane start raw";
    changed[1] = "bindsym --release Ctrl+Alt+F6 exec orvane stop";
    EXPECT_EQ(shownLines(screen), changed.join('\n'));
    EXPECT_EQ(shownLabels(screen, "Not found in sway's configuration"), 2);

    // Shown again, the configuration is read again.
    EXPECT_EQ(config.reads, 1);
    clickTab(screen, "AI");
    clickTab(screen, "General");
    // The count rises when the request starts, so no wait is needed here. The fixture's destructor
    // waits for the answer itself.
    EXPECT_EQ(config.reads, 2);
}

TEST_F(WaylandSettingsScreenTest, EachDesktopGetsItsOwnWordsAndSaysWhatCannotBeChecked)
{
    // No `lines` means that the section must not exist at all, and `note` is then not looked at.
    struct Case
    {
        const char *name;
        WaylandSession session;
        std::optional<QString> lines;
        std::optional<QString> note;
        bool onPath = true;
    };
    // Not on PATH, the program has to be named by its full path in the lines, or the desktop could
    // not start it.
    const QString built = QCoreApplication::applicationFilePath();
    // The first two cases differ in what failed: a configuration source that gives no answer, and
    // no source at all. The GNOME case has a source and still cannot be checked. Its lines use a
    // single toggle per hotkey, where the other desktops get a start on press and a stop on
    // release.
    const std::vector<Case> cases{
        {"sway-unanswered",
         {.desktop = WaylandSession::Desktop::sway, .config = &config},
         kSwayLines.join('\n'),
         "Whether these bindings are in force cannot be checked: the desktop did not answer."},
        {"sway-unreadable",
         {.desktop = WaylandSession::Desktop::sway},
         kSwayLines.join('\n'),
         "Whether these bindings are in force cannot be checked on this desktop."},
        {"hyprland",
         {.desktop = WaylandSession::Desktop::hyprland},
         "bind = SUPER SHIFT, v, exec, orvane start raw\nbindr = SUPER SHIFT, v, exec, orvane stop\n"
         "bind = SUPER SHIFT, a, exec, orvane start ai\nbindr = SUPER SHIFT, a, exec, orvane stop\n"
         "bind = SUPER SHIFT, n, exec, orvane start note\nbindr = SUPER SHIFT, n, exec, orvane stop",
         "Whether these bindings are in force cannot be checked on this desktop."},
        {"gnome",
         {.desktop = WaylandSession::Desktop::gnome, .config = &config},
         "Super+Shift+V: orvane toggle raw\nSuper+Shift+A: orvane toggle ai\nSuper+Shift+N: orvane toggle "
         "note",
         "Whether these bindings are in force cannot be checked on this desktop."},
        {"kde-built-tree",
         {.desktop = WaylandSession::Desktop::kde},
         QStringLiteral("Super+Shift+V: press runs %1 start raw, release runs %1 stop\n"
                        "Super+Shift+A: press runs %1 start ai, release runs %1 stop\n"
                        "Super+Shift+N: press runs %1 start note, release runs %1 stop")
             .arg(built),
         "Whether these bindings are in force cannot be checked on this desktop.",
         false},
        {"x11", {}, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the page opens, because the lines name the program by what PATH gives at that
        // time.
        findOnPath(c.onPath);
        SettingsScreen &screen = openGeneral(c.session);
        if (!c.lines) {
            EXPECT_EQ(test::findLabel(&screen, "Desktop key bindings"), nullptr);
            EXPECT_EQ(screen.findChild<CompositorBindingsSection *>(), nullptr);
            // This skips the teardown at the end of the loop and leaves the page to the fixture's
            // destructor, which works because the X11 case stands last.
            continue;
        }
        EXPECT_EQ(shownLines(screen), *c.lines);
        ASSERT_TRUE(test::waitUntil([&] { return test::findLabel(&screen, *c.note) != nullptr; }));
        // When nothing can be checked, neither verdict may appear: "Not found" would claim a look
        // at the configuration that never took place.
        EXPECT_EQ(shownLabels(screen, "In force") + shownLabels(screen, "Not found in sway's configuration"),
                  0);
        screenshotBindings(screen, QStringLiteral("general-wayland-") + c.name);
        // The page goes before the container it refers to, as in the fixture's destructor. The
        // next case then starts with a new container built for its own session.
        stack.reset();
        container->dispose();
        container.reset();
    }
}

} // namespace
} // namespace orvane
