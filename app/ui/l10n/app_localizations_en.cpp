/*
 * Holds the English words of the application. Fixed texts come from one switch over AppText keys,
 * while texts with a name, path or count in them have a method each that builds the string from
 * its arguments. The methods share two helpers, one for writing numbers and one for quotation
 * marks, and keep no state, so a result depends on the arguments alone. Some texts describe
 * behaviour, commands or other labels, so a change to those has to be followed here by hand.
 */
#include "ui/l10n/app_localizations_en.h"

namespace orvane {

namespace {

// Plain decimal without grouping, whatever the default locale says.
QString number(int value)
{
    // QString::number works in the C locale, so 12500 comes out as 12500 and not as 12,500 or
    // 12.500.
    return QString::number(value);
}

// Sets a name apart from the sentence around it: Work becomes "Work". The text goes in unchanged,
// and an empty one gives just the two marks.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// Looks the words up by a plain switch. QStringLiteral lays the characters out at compile time, so
// a lookup allocates no memory for them.
QString AppLocalizationsEn::text(AppText key) const
{
    // There is no default case, so a compiler that checks switches over enums can report a key
    // that has no words yet. A new key needs its case here.
    switch (key) {
    case AppText::appTitle: return QStringLiteral("Orvane");
    case AppText::cancel: return QStringLiteral("Cancel");
    case AppText::ok: return QStringLiteral("OK");
    case AppText::confirm: return QStringLiteral("Confirm");
    case AppText::retry: return QStringLiteral("Retry");
    case AppText::save: return QStringLiteral("Save");
    // The key ends in an underscore because delete is a C++ keyword.
    case AppText::delete_: return QStringLiteral("Delete");
    case AppText::show: return QStringLiteral("Show");
    case AppText::couldNotOpenFolder: return QStringLiteral("Could not open folder");
    case AppText::justNow: return QStringLiteral("Just now");
    case AppText::rawMode: return QStringLiteral("Raw Mode");
    case AppText::aiEnhanced: return QStringLiteral("AI Enhanced");
    case AppText::quickNote: return QStringLiteral("Quick Note");
    case AppText::sttOnly: return QStringLiteral("STT Only");
    case AppText::showChanges: return QStringLiteral("Show Changes");
    case AppText::pasted: return QStringLiteral("Pasted");
    // The dash is not ASCII, so the file must stay in UTF-8 for it to arrive as one character. The
    // same holds for the arrows and the ellipsis further down.
    case AppText::savedAsNoteOutcome: return QStringLiteral("Saved as note — find it in Quick Notes");
    // Unlike copiedToClipboard below, this one also tells the user how to finish the paste by
    // hand, so the two are not interchangeable.
    case AppText::copiedToClipboardOutcome: return QStringLiteral("Copied to clipboard — paste with Ctrl+V");
    case AppText::saved: return QStringLiteral("Saved");
    case AppText::saveAsTxt: return QStringLiteral("Save as .txt");
    case AppText::saveAsMd: return QStringLiteral("Save as .md");
    case AppText::noTranscriptionsYet: return QStringLiteral("No transcriptions yet");
    case AppText::pressTheHotkey: return QStringLiteral("Press the hotkey and start speaking");
    // Ends in three full stops, whereas bindingsChecking ends in the single ellipsis character.
    // Code that compares or trims these texts has to allow for both.
    case AppText::recordingLabel: return QStringLiteral("Recording...");
    case AppText::processingLabel: return QStringLiteral("Processing...");
    case AppText::copiedToClipboard: return QStringLiteral("Copied to clipboard");
    case AppText::errorLabel: return QStringLiteral("Error");
    case AppText::savedToQuickNotes: return QStringLiteral("Saved to Quick Notes");
    case AppText::startRecording: return QStringLiteral("Start recording");
    case AppText::stopRecording: return QStringLiteral("Stop recording");
    // The bare word, kept apart from processingLabel, which has the trailing dots.
    case AppText::processing: return QStringLiteral("Processing");
    case AppText::settingUpHotkey: return QStringLiteral("Setting up hotkey...");
    case AppText::changes: return QStringLiteral("Changes");
    case AppText::acceptAll: return QStringLiteral("Accept All");
    case AppText::revertToOriginal: return QStringLiteral("Revert to original");
    case AppText::added: return QStringLiteral("Added");
    case AppText::removed: return QStringLiteral("Removed");
    case AppText::tapAChangeToToggle: return QStringLiteral("Tap a change to toggle");
    case AppText::apply: return QStringLiteral("Apply");
    case AppText::dismiss: return QStringLiteral("Dismiss");
    case AppText::later: return QStringLiteral("Later");
    case AppText::update: return QStringLiteral("Update");
    case AppText::downloadingUpdate: return QStringLiteral("Downloading update...");
    case AppText::recognisedOffline:
        // Adjacent literals are joined with nothing between them, so each piece that continues
        // needs its own space at the end: "offline " and "on this computer." Without it the words
        // would run together.
        return QStringLiteral("The speech service could not be reached, so this text was recognised offline "
                              "on this computer.");
    // For a Wayland session in which hotkeys and paste reach just the X11 windows. The command in
    // single quotes is meant to be typed as it stands, so it has to match what the program
    // accepts.
    case AppText::waylandSession:
        return QStringLiteral("This is a Wayland session: Orvane's global hotkeys and paste reach only X11 "
                              "(XWayland) windows here. To dictate into any window, bind the command "
                              "'orvane toggle' to a shortcut in your desktop's keyboard settings.");
    // The counterpart for a Wayland session in which pasting does work and just the hotkeys are
    // left to the desktop. The path "Settings → General" repeats the words of the keys settings
    // and tabGeneral, so renaming either one means changing this sentence too.
    case AppText::waylandSessionPastes:
        return QStringLiteral("This is a Wayland session: dictation pastes into any window, and the hotkeys "
                              "are keys your desktop binds to Orvane's commands. Settings → General shows "
                              "the lines to add, made from your hotkeys.");
    case AppText::showKeyBindings: return QStringLiteral("Show key bindings");
    case AppText::settings: return QStringLiteral("Settings");
    case AppText::tabAi: return QStringLiteral("AI");
    case AppText::tabGeneral: return QStringLiteral("General");
    case AppText::tabAccount: return QStringLiteral("Account");
    case AppText::aiControls: return QStringLiteral("AI Controls");
    case AppText::removeFillers: return QStringLiteral("Remove fillers");
    case AppText::removeFillersDescription: return QStringLiteral("Remove um, uh, like, you know");
    case AppText::fixGrammar: return QStringLiteral("Fix grammar");
    case AppText::fixGrammarDescription: return QStringLiteral("Correct grammatical errors");
    // A QLabel without a buddy draws the ampersand as it is. On a QPushButton or in a menu Qt
    // would take it as the mark of a shortcut letter, and it would have to be doubled there.
    case AppText::punctuation: return QStringLiteral("Punctuation & capitalization");
    case AppText::punctuationDescription: return QStringLiteral("Add periods, commas, and caps");
    case AppText::restructure: return QStringLiteral("Restructure sentences");
    case AppText::restructureDescription: return QStringLiteral("Reorder and rephrase for clarity");
    case AppText::formatForContext: return QStringLiteral("Format for context");
    case AppText::formatForContextDescription:
        return QStringLiteral("Add bullet points, paragraphs, structure");
    case AppText::presets: return QStringLiteral("Presets");
    case AppText::customInstructions: return QStringLiteral("Custom instructions");
    case AppText::customInstructionsHint: return QStringLiteral("e.g. Use UK English spelling");
    case AppText::hotkeys: return QStringLiteral("Hotkeys");
    case AppText::rawDictation: return QStringLiteral("Raw Dictation");
    case AppText::rawDictationSubtitle: return QStringLiteral("STT only — no AI cleanup, fastest");
    case AppText::aiEnhancedDictation: return QStringLiteral("AI-Enhanced Dictation");
    case AppText::aiEnhancedDictationSubtitle: return QStringLiteral("AI cleanup using active toggles");
    case AppText::quickNoteSubtitle: return QStringLiteral("Dictate to notes — no paste");
    case AppText::customDictionary: return QStringLiteral("Custom Dictionary");
    case AppText::customDictionaryDescription:
        return QStringLiteral(
            "Add names, jargon, and technical terms so speech recognition gets them right.");
    case AppText::snippets: return QStringLiteral("Snippets");
    case AppText::snippetsDescription: return QStringLiteral("Auto-expand trigger phrases into text blocks");
    case AppText::language: return QStringLiteral("Language");
    case AppText::microphone: return QStringLiteral("Microphone");
    case AppText::noMicrophonesDetected: return QStringLiteral("No microphones detected");
    case AppText::account: return QStringLiteral("Account");
    case AppText::signOut: return QStringLiteral("Sign out");
    case AppText::deleteAccount: return QStringLiteral("Delete account");
    case AppText::notSignedIn: return QStringLiteral("Not signed in");
    case AppText::signInWithGoogle: return QStringLiteral("Sign in with Google");
    case AppText::signInWithApple: return QStringLiteral("Sign in with Apple");
    // The confirmation texts come in pairs: the title asks the question and the message that
    // follows states what the answer leads to. Signing out can be reversed by signing in, while
    // deleting the account cannot, and the two messages say so.
    case AppText::signOutTitle: return QStringLiteral("Sign out?");
    case AppText::signOutMessage:
        return QStringLiteral("You will need to sign in again to access your account.");
    case AppText::deleteAccountTitle: return QStringLiteral("Delete account?");
    case AppText::deleteAccountMessage:
        return QStringLiteral("This will permanently delete your account and all associated data. This "
                              "action cannot be undone.");
    case AppText::deleteAccountFailed: return QStringLiteral("Failed to delete account. Please try again.");
    // Fits a failed write after which the new value stays in use for the rest of the run. If the
    // old value is put back instead, these words would be untrue; engineSettingNotSaved makes no
    // such promise.
    case AppText::settingNotSaved:
        return QStringLiteral("This change could not be saved. It applies until Orvane closes.");
    case AppText::showChangesBeforePasting: return QStringLiteral("Show changes before pasting");
    // The 3 seconds are part of the sentence and not taken from a constant, so a different holding
    // time has to be written here as well.
    case AppText::showChangesBeforePastingDescription:
        return QStringLiteral("Hold the cleaned-up text's changes in the panel for 3 seconds, then paste");
    case AppText::startAtLogin: return QStringLiteral("Start at Login");
    case AppText::startAtLoginDescription:
        return QStringLiteral("Start Orvane hidden, with its hotkeys, when you log in");
    // Names one cause, a folder that cannot be written to, so it suits that failure and not
    // others.
    case AppText::autostartNotChanged:
        return QStringLiteral(
            "Starting at login could not be changed: the autostart folder is not writable.");
    case AppText::signInUnavailable: return QStringLiteral("Sign-in is not available in this build.");
    // Says in short what noLanguageModel says at length: with no model, the spoken words are
    // pasted without cleanup. The two should change together.
    case AppText::modeLanguageModelNotConfigured:
        return QStringLiteral("No language model is configured: text is pasted as spoken");
    case AppText::modeStepAudio: return QStringLiteral("Audio");
    case AppText::modeStepLanguageModel: return QStringLiteral("Language model");
    case AppText::modeStepPaste: return QStringLiteral("Paste");
    case AppText::startup: return QStringLiteral("Startup");
    case AppText::pushToTalkHotkey: return QStringLiteral("Push-to-talk hotkey");
    case AppText::pressAnyKey: return QStringLiteral("Press any key or key combination...");
    case AppText::notSet: return QStringLiteral("Not set");
    case AppText::change: return QStringLiteral("Change");
    // Names the same two gestures as holdToTalk and doubleTapToToggle further down, so a change to
    // how a hotkey acts touches all of these texts.
    case AppText::hotkeyCaptureHint:
        return QStringLiteral("Press any key or combination — hold to talk, double-tap to toggle");
    case AppText::useFnKey: return QStringLiteral("Use Fn Key");
    case AppText::fnKeyInUse: return QStringLiteral("Fn key is in use");
    case AppText::keepCurrentSetting: return QStringLiteral("Keep current setting");
    // "Do Nothing" is the name of the system setting that fnKeyConflictMessage puts in quotation
    // marks; both places must use the same name.
    case AppText::changeToDoNothing: return QStringLiteral("Change to Do Nothing");
    // One of three reasons for turning a key down. This one is for a press such as Ctrl+Shift with
    // no other key, and tells the user what to add.
    case AppText::modifiersAloneRefused:
        return QStringLiteral("Modifier keys alone can't be a hotkey: hold them and press another key.");
    // Linux consoles take these combinations for switching between virtual terminals, so a desktop
    // program cannot count on receiving them.
    case AppText::screenSwitchRefused:
        return QStringLiteral("Ctrl+Alt+F1 to F12 switch screens on Linux, so they can't be a hotkey.");
    case AppText::unknownKeyRefused: return QStringLiteral("This key can't be used as a hotkey.");
    case AppText::addSnippet: return QStringLiteral("Add Snippet");
    case AppText::editSnippet: return QStringLiteral("Edit Snippet");
    case AppText::snippetsInfo:
        return QStringLiteral(
            "Define trigger phrases that auto-expand into full text blocks during dictation.");
    case AppText::noSnippetsYet: return QStringLiteral("No snippets yet");
    case AppText::noSnippetsMessage:
        return QStringLiteral(
            "Add trigger phrases that expand into full text blocks when spoken during dictation.");
    case AppText::triggerPhrase: return QStringLiteral("Trigger phrase");
    case AppText::triggerPhraseHint: return QStringLiteral("e.g. my address, my email");
    case AppText::content: return QStringLiteral("Content");
    case AppText::contentHint: return QStringLiteral("The text to insert when the trigger is spoken");
    case AppText::deleteSnippet: return QStringLiteral("Delete Snippet");
    case AppText::addTermHint: return QStringLiteral("Add a term, name, or acronym");
    // The same word as addTerminalClass. Two keys let either button be reworded without touching
    // the other.
    case AppText::add: return QStringLiteral("Add");
    case AppText::noCustomTermsYet: return QStringLiteral("No custom terms yet");
    case AppText::noCustomTermsMessage:
        return QStringLiteral(
            "Add words the transcriber often gets wrong — names, acronyms, technical terms.");
    case AppText::history: return QStringLiteral("History");
    case AppText::searchTranscriptions: return QStringLiteral("Search transcriptions...");
    case AppText::noHistoryYet: return QStringLiteral("No history yet");
    case AppText::noHistoryMessage:
        return QStringLiteral("Your transcriptions will appear here after you dictate");
    case AppText::noSearchMatches: return QStringLiteral("No transcriptions match your search");
    case AppText::deleteTranscription: return QStringLiteral("Delete Transcription");
    case AppText::deleteTranscriptionMessage:
        return QStringLiteral("Delete this transcription from history?");
    case AppText::quickNotes: return QStringLiteral("Quick Notes");
    case AppText::newNote: return QStringLiteral("New Note");
    case AppText::quickNotesEmptyMessage:
        return QStringLiteral("Dictate notes — saved locally, export anytime");
    case AppText::startDictatingToCreateANote: return QStringLiteral("Start dictating to create a note");
    case AppText::untitledNote: return QStringLiteral("Untitled Note");
    case AppText::deleteNote: return QStringLiteral("Delete Note");
    case AppText::deleteNoteMessage: return QStringLiteral("Delete this note?");
    case AppText::savePreset: return QStringLiteral("Save Preset");
    case AppText::savePresetHint: return QStringLiteral("e.g. Meeting Notes");
    case AppText::saveCurrent: return QStringLiteral("Save current");
    case AppText::deletePreset: return QStringLiteral("Delete Preset");
    // Like dictionaryNotSaved below, it tells the user that the change is in use now but will be
    // gone after a restart.
    case AppText::snippetsNotSaved:
        return QStringLiteral("Your snippets could not be saved; the change applies until Orvane quits.");
    case AppText::dictionaryNotSaved:
        return QStringLiteral("Your dictionary could not be saved; the change applies until Orvane quits.");
    // About writing one note out as a file, which is separate from keeping the notes themselves;
    // notesNotStored covers that. The success text for this step is built by noteSaved.
    case AppText::noteNotExported:
        return QStringLiteral("Could not save the note as a file. Check that your Documents folder can be "
                              "written to.");
    // Promises two things: the edits stay open on the page, and the next change tries to store
    // them again. It is true just as long as the storing code does both.
    case AppText::notesNotStored:
        return QStringLiteral("Your notes could not be stored. Your changes stay open here and are stored "
                              "again with the next change.");
    case AppText::back: return QStringLiteral("Back");
    case AppText::skip: return QStringLiteral("Skip");
    case AppText::next: return QStringLiteral("Next");
    case AppText::getStarted: return QStringLiteral("Get Started");
    case AppText::welcomeTitle: return QStringLiteral("Type at the speed of thought");
    case AppText::welcomeText:
        return QStringLiteral("Voice dictation that understands context, cleans up your speech, and pastes "
                              "right where you need it.");
    case AppText::microphoneAccess: return QStringLiteral("Microphone Access");
    case AppText::microphoneAccessText:
        return QStringLiteral("Orvane needs microphone access to transcribe your speech.");
    case AppText::microphoneAccessGranted: return QStringLiteral("Microphone access granted");
    case AppText::grantMicrophoneAccess: return QStringLiteral("Grant Microphone Access");
    case AppText::accessibilityPermission: return QStringLiteral("Accessibility Permission");
    case AppText::accessibilityPermissionText:
        return QStringLiteral("Orvane needs Accessibility access to paste text into other apps. Without "
                              "this, text will be copied to your clipboard instead.");
    case AppText::accessibilityGranted: return QStringLiteral("Accessibility granted");
    case AppText::openAccessibilitySettings: return QStringLiteral("Open Accessibility Settings");
    case AppText::setYourHotkey: return QStringLiteral("Set Your Hotkey");
    case AppText::setYourHotkeyText:
        // Ends in a colon because the two ways follow as texts of their own, from holdToTalk to
        // doubleTapToToggleText. Shown without them, the sentence would be left hanging.
        return QStringLiteral("Choose any key or combination as your trigger. Use it two ways:");
    case AppText::holdToTalk: return QStringLiteral("Hold to talk");
    case AppText::holdToTalkText: return QStringLiteral("Hold the key to record, release to stop and paste.");
    case AppText::doubleTapToToggle: return QStringLiteral("Double-tap to toggle");
    case AppText::doubleTapToToggleText:
        return QStringLiteral("Tap twice to start recording, tap twice again to stop.");
    // The hotkey is spelled out as fixed words and not read from the settings. If the default
    // changes, this text has to be changed with it.
    case AppText::defaultRawHotkey: return QStringLiteral("Super+Shift+V");
    case AppText::allSet: return QStringLiteral("You're all set!");
    case AppText::allSetText:
        return QStringLiteral(
            "Orvane runs in your menu bar. Close this window anytime — the app keeps running.");
    // The Linux counterpart of microphoneAccessText. This table does not look at the platform, so
    // choosing between the two is up to the code that asks for the text.
    case AppText::microphoneOnLinux:
        return QStringLiteral("Linux asks no permission for the microphone: Orvane records from your input "
                              "device only while you dictate. You can choose the microphone in Settings.");
    // Stands in the same relation to accessibilityPermissionText: there is no permission to grant,
    // so the text explains instead how pasting works on each kind of session.
    case AppText::accessibilityOnLinux:
        return QStringLiteral(
            "Linux has no Accessibility permission: on an X11 desktop Orvane pastes into the "
            "window in front by itself. On Wayland, text is copied to your clipboard instead.");
    case AppText::signInPrompt:
        return QStringLiteral("Sign in to sync your settings and unlock all features");
    case AppText::continueWithoutAccount: return QStringLiteral("Continue without account");
    case AppText::terminals: return QStringLiteral("Terminals");
    case AppText::terminalsDescription:
        // The escaped quotes show up as plain ones around the xprop command, which prints the
        // class of the window that is clicked. The key combinations for the terminals are prose
        // here and must agree with those the paste really sends.
        return QStringLiteral(
            "Terminals paste with Ctrl+Shift+V (xterm and urxvt with Shift+Insert), and Orvane knows the "
            "common ones. If yours gets nothing, add its window class: run \"xprop WM_CLASS\" and click "
            "the terminal.");
    case AppText::terminalClassHint: return QStringLiteral("Window class, e.g. Hyper");
    case AppText::addTerminalClass: return QStringLiteral("Add");
    // Empty and repeated classes get fixed words because there is no number to show. The refusals
    // that name a limit are built by terminalClassTooLong and terminalClassesFull.
    case AppText::terminalClassEmpty: return QStringLiteral("Type a window class first.");
    case AppText::terminalClassAlreadyListed: return QStringLiteral("This window class is already listed.");
    case AppText::terminalClassesNotSaved:
        return QStringLiteral("Your terminal list could not be saved; it applies until Orvane quits.");
    case AppText::compositorBindings: return QStringLiteral("Desktop key bindings");
    // Sway can bind both the press and the release of a key, which is why holding to dictate
    // works. Its configuration is read again on request, hence the reload command, and the path is
    // shown to the user with its tilde.
    case AppText::compositorBindingsSway:
        return QStringLiteral(
            "On Wayland your desktop, not Orvane, sees the hotkeys. Add these lines to your "
            "sway configuration (~/.config/sway/config) and run 'swaymsg reload': hold a "
            "hotkey to dictate, let go to stop.");
    // Gives the same hold-to-dictate advice as for sway, but without a reload step, since Hyprland
    // picks up a saved configuration by itself.
    case AppText::compositorBindingsHyprland:
        return QStringLiteral("On Wayland your desktop, not Orvane, sees the hotkeys. Add these lines to "
                              "~/.config/hypr/hyprland.conf (Hyprland reloads it when it is saved): hold a "
                              "hotkey to dictate, let go to stop.");
    // With commands run on the press alone, a release cannot end a dictation. The text therefore
    // describes a toggle: the first press starts, the second stops. The arrows trace the way
    // through GNOME's own settings, whose names must be kept as GNOME writes them.
    case AppText::compositorBindingsGnome:
        return QStringLiteral(
            "On Wayland your desktop, not Orvane, sees the hotkeys. GNOME runs a shortcut's "
            "command only when its keys go down, so each hotkey starts a dictation and its "
            "next press stops it. Add each one in Settings → Keyboard → View and Customize "
            "Shortcuts → Custom Shortcuts.");
    // "The first command" and "the second" rely on the order in which hotkeyPressAndReleaseRun
    // writes them, press before release. Swapping them there would turn this advice around. The
    // words raw, ai and note are arguments to type, not labels to translate.
    case AppText::compositorBindingsOther:
        return QStringLiteral(
            "On Wayland your desktop, not Orvane, sees the hotkeys. In your desktop's "
            "keyboard settings, have each hotkey run the first command when pressed and the "
            "second when let go. Where shortcuts run only when pressed, use 'orvane toggle' "
            "with the mode (raw, ai or note) instead: one press starts, the next stops.");
    case AppText::copyBindings: return QStringLiteral("Copy");
    // Shorter than copiedToClipboard, and paired with copyBindings above: "Copy" turns into
    // "Copied".
    case AppText::bindingsCopied: return QStringLiteral("Copied");
    case AppText::bindingsChecking: return QStringLiteral("Checking the desktop's configuration…");
    // This and the next two are findings about a single binding: it is there, it is not in sway's
    // configuration, or its key cannot be written down because the keyboard map has no name for
    // it. The last one asks for another hotkey, as no edit to the configuration would help.
    case AppText::bindingInForce: return QStringLiteral("In force");
    case AppText::bindingNotFoundInSway: return QStringLiteral("Not found in sway's configuration");
    case AppText::bindingKeyUnnamed:
        return QStringLiteral("Its key has no name in the desktop's keyboard map: record another hotkey");
    // For a desktop that offers no way to check at all. If it could be asked but gave no reply,
    // bindingsCheckUnanswered is the one to use, since trying again may then help.
    case AppText::bindingsNotCheckable:
        return QStringLiteral("Whether these bindings are in force cannot be checked on this desktop.");
    case AppText::bindingsCheckUnanswered:
        return QStringLiteral("Whether these bindings are in force cannot be checked: the desktop did not "
                              "answer.");
    case AppText::recognitionSection: return QStringLiteral("Recognition");
    case AppText::engineOffline: return QStringLiteral("Offline");
    case AppText::engineOfflineDescription:
        // The three engine descriptions tell the user what each choice costs: this one needs no
        // network but knows just English, the cloud one needs a key, and the server one shows no
        // words until the recording stops.
        return QStringLiteral("On this computer, no network or account needed. English only.");
    case AppText::engineCloud: return QStringLiteral("Cloud");
    case AppText::engineCloudDescription:
        return QStringLiteral("Deepgram with your own key. Words appear as you speak.");
    case AppText::engineServer: return QStringLiteral("Local server");
    case AppText::engineServerDescription:
        return QStringLiteral("Your own OpenAI-compatible speech server. The words appear when you stop.");
    case AppText::cloudKeyLabel: return QStringLiteral("Cloud recognition key");
    case AppText::serverAddressLabel: return QStringLiteral("Server address");
    // Written with its scheme and port as a pattern to follow, because an address without http or
    // https is refused in the words of addressNotHttp.
    case AppText::serverAddressHint: return QStringLiteral("http://127.0.0.1:8000");
    case AppText::serverModelLabel: return QStringLiteral("Model");
    case AppText::serverKeyLabel: return QStringLiteral("Server key (optional)");
    case AppText::keyHint: return QStringLiteral("Paste your key");
    // Tells that a key exists without showing any of it. Typing a new one replaces it, and
    // removeKey is the label for taking it away.
    case AppText::keyStoredHint: return QStringLiteral("A key is stored. Type a new one to replace it.");
    case AppText::removeKey: return QStringLiteral("Remove key");
    case AppText::testConnection: return QStringLiteral("Test");
    case AppText::environmentOverridesEngine:
        // The variable's name is part of the text and must match the one the program reads. The
        // sentence also fixes the order of precedence: the environment wins over the choice made
        // on the page.
        return QStringLiteral("ORVANE_DEEPGRAM_API_KEY is set, so the cloud service with that key is used "
                              "whatever you choose here.");
    case AppText::keysCannotBeStored:
        // Keys go to the desktop's Secret Service, so without one running there is nowhere to put
        // them. The advice to open the page again holds as long as the check is made when the page
        // opens.
        return QStringLiteral("Keys cannot be stored: no Secret Service (keyring) is running. Start one, "
                              "then open this page again.");
    case AppText::checkOk: return QStringLiteral("It works: the connection was accepted.");
    case AppText::checkUnreachable:
        // The connection test has a text for each way it can end, and each points at a different
        // thing to look at. Here no reply came, so the address and the server are named, not the
        // key.
        return QStringLiteral(
            "Nothing answered at this address. Check the address and that the server is running.");
    case AppText::checkTimedOut:
        // Differs from checkUnreachable in that the server may well exist and just be slow.
        return QStringLiteral("No answer in time. The server may be busy or out of reach.");
    case AppText::checkKeyRefused:
        // The service was reached and turned the key down, so the address is not in question.
        return QStringLiteral("The key was refused. Check that it is complete and still valid.");
    case AppText::checkNotFound:
        // Something replied, but not with the expected service. A wrong path or an unknown model
        // can both lead here, which is why the text names the two.
        return QStringLiteral(
            "The address answered, but not as this kind of service. Check the address and the model.");
    case AppText::checkFailed:
        // The general text for a failure that fits none of the cases above, so it lists all three
        // fields.
        return QStringLiteral("The test failed. Check the address, the key and the model.");
    case AppText::addressNotHttp:
        // From here to fieldHasControlCharacters the texts are about what was typed into a field,
        // not about what a server replied.
        return QStringLiteral("Enter an address that starts with http:// or https://.");
    case AppText::addressHasCredentials:
        // An address can carry a user name and password in front of the host. The text sends the
        // user to the key field instead.
        return QStringLiteral("Put the key in the key field, not in the address.");
    case AppText::addressRequired: return QStringLiteral("Enter the server's address.");
    // A copied key easily brings a line break along, which cannot be seen in a one-line field;
    // hence the mention of line breaks.
    case AppText::keyHasSpaces: return QStringLiteral("A key has no spaces or line breaks.");
    case AppText::keyRequired: return QStringLiteral("Enter a key first.");
    case AppText::modelRequired: return QStringLiteral("Enter the model's name.");
    // Gives no limit, unlike entryTooLong, which takes the maximum and names it.
    case AppText::fieldTooLong: return QStringLiteral("This is too long.");
    case AppText::fieldHasControlCharacters:
        return QStringLiteral("This contains characters that are not allowed.");
    case AppText::engineSettingNotSaved:
        return QStringLiteral("The setting could not be saved. Please try again.");
    case AppText::languageModelSection: return QStringLiteral("Language model");
    case AppText::gatewayAddressLabel: return QStringLiteral("Gateway address");
    case AppText::gatewayAddressHint:
        // Shows two patterns, a hosted gateway over https and a local server over http. For the
        // second kind gatewayKeyLabel calls the key optional.
        return QStringLiteral("https://openrouter.ai/api or http://127.0.0.1:8080");
    case AppText::gatewayKeyLabel: return QStringLiteral("Gateway key (optional for a local server)");
    case AppText::gatewayModelLabel: return QStringLiteral("Model");
    // Shows the form of a model's name at a gateway, with the provider before the slash.
    case AppText::gatewayModelHint: return QStringLiteral("anthropic/claude-haiku-4.5");
    case AppText::noLanguageModel:
        // The first of three states of the cleanup: no model, the user's own gateway, or the
        // account. "Below" in these texts assumes that the gateway's fields stand under them on
        // the page.
        return QStringLiteral("No language model is set up: AI Enhanced pastes your words as spoken. Add a "
                              "gateway below to have them cleaned up.");
    case AppText::languageModelOwnGateway: return QStringLiteral("Cleanup uses the gateway below.");
    case AppText::languageModelAccount:
        // States which one wins when both are there: a gateway of the user's own is used before
        // the account.
        return QStringLiteral("Cleanup uses your Orvane account. A gateway set up below is used instead.");
    case AppText::environmentOverridesLanguageModel:
        // Speaks of the key alone; unlike environmentOverridesEngine it does not say that the
        // choice of service is overridden.
        return QStringLiteral("ORVANE_LLM_API_KEY is set, so the gateway key from the environment is used.");
    }
    // Reached just by a value with no case above. Q_UNREACHABLE lets an optimising compiler assume
    // that this does not happen, so a missing case is undefined behaviour there and not an empty
    // text. The return below satisfies compilers that still want a value.
    Q_UNREACHABLE();
    return {};
}

// Joins with + and not with arg(), so a path that contains %1 comes through as it is.
QString AppLocalizationsEn::noteSaved(const QString &path) const
{
    return QStringLiteral("Note saved: ") + path;
}

// Asks about a preset by its name, as in: Delete "Meeting Notes"?
QString AppLocalizationsEn::presetDeleteConfirm(const QString &name) const
{
    return QStringLiteral("Delete ") + quoted(name) + QLatin1Char('?');
}

// Names the snippet by its trigger, not its content, which may run over many lines.
QString AppLocalizationsEn::snippetDeleteConfirm(const QString &trigger) const
{
    return QStringLiteral("Delete snippet ") + quoted(trigger) + QLatin1Char('?');
}

// Shows how much of the limit is used, so 3 of 50 reads "3 / 50 snippets". The two numbers are not
// compared here; a count above the maximum would be written as it is.
QString AppLocalizationsEn::snippetCount(int count, int maximum) const
{
    return number(count) + QStringLiteral(" / ") + number(maximum) + QStringLiteral(" snippets");
}

QString AppLocalizationsEn::removeTerminalClass(const QString &windowClass) const
{
    // The class is put in without quotation marks, so Hyper gives "Remove Hyper". With a single
    // arg() call, a %1 inside the class itself is not replaced again.
    return QStringLiteral("Remove %1").arg(windowClass);
}

QString AppLocalizationsEn::terminalClassTooLong(int maximum) const
{
    // The limit is passed in and not written into the sentence, so the words follow the value that
    // is enforced. A limit of 64 gives "at most 64 characters long".
    return QStringLiteral("A window class is at most %1 characters long.").arg(number(maximum));
}

QString AppLocalizationsEn::terminalClassesFull(int maximum) const
{
    return QStringLiteral("You can list up to %1 terminals.").arg(number(maximum));
}

// Built in the same way as snippetCount with another noun; keep the two alike so that both pages
// read the same.
QString AppLocalizationsEn::dictionaryTermCount(int count, int maximum) const
{
    return number(count) + QStringLiteral(" / ") + number(maximum) + QStringLiteral(" terms");
}

// A total without a maximum, unlike the counts for snippets and terms: 1200 gives "1200
// transcriptions".
QString AppLocalizationsEn::historyCount(int count) const
{
    return number(count) + QStringLiteral(" transcriptions");
}

QString AppLocalizationsEn::historyWordCount(int count) const
{
    return number(count) + QStringLiteral(" words");
}

// Writes the number it is given and does not carry over into hours: 90 gives "90m ago". Choosing
// between this, hoursAgo and daysAgo, and rounding the age, is done before the call.
QString AppLocalizationsEn::minutesAgo(int minutes) const
{
    return number(minutes) + QStringLiteral("m ago");
}

QString AppLocalizationsEn::hoursAgo(int hours) const
{
    return number(hours) + QStringLiteral("h ago");
}

QString AppLocalizationsEn::daysAgo(int days) const
{
    return number(days) + QStringLiteral("d ago");
}

// Expects the hotkey as finished words: Super+Shift+V gives "Hold Super+Shift+V to dictate from
// anywhere". An empty one would leave a gap of two spaces.
QString AppLocalizationsEn::hotkeyHint(const QString &hotkey) const
{
    return QStringLiteral("Hold ") + hotkey + QStringLiteral(" to dictate from anywhere");
}

QString AppLocalizationsEn::speechRecognitionEngine(const QString &engine) const
{
    return QStringLiteral("Speech recognition: ") + engine;
}

QString AppLocalizationsEn::updateNewVersion(const QString &version) const
{
    return QStringLiteral("Version ") + version + QStringLiteral(" is ready to download");
}

// Puts both the present setting and the proposed one in quotation marks through quoted, so the
// user can tell the names of system settings from the sentence around them.
QString AppLocalizationsEn::fnKeyConflictMessage(const QString &currentSetting) const
{
    return QStringLiteral("Your Fn key is currently set to ") + quoted(currentSetting)
        + QStringLiteral(" in macOS. Orvane will override this while running. Would you like to change the "
                         "system setting to ")
        + quoted(QStringLiteral("Do Nothing")) + QStringLiteral(" to avoid conflicts?");
}

QString AppLocalizationsEn::engineInUse(const QString &engineName) const
{
    return QStringLiteral("In use now: ") + engineName;
}

// Starts like snippetDeleteConfirm but has no question mark, because it names a button and asks
// nothing. The trigger keeps several such buttons apart for a screen reader.
QString AppLocalizationsEn::deleteSnippetNamed(const QString &trigger) const
{
    return QStringLiteral("Delete snippet ") + quoted(trigger);
}

// Quotes the term, which removeTerminalClass does not do with a class.
QString AppLocalizationsEn::removeTerm(const QString &term) const
{
    return QStringLiteral("Remove ") + quoted(term);
}

// Covers entries in general, so it says "this" and not which field is meant: 200 gives "This is
// too long: at most 200 characters."
QString AppLocalizationsEn::entryTooLong(int maximum) const
{
    return QStringLiteral("This is too long: at most %1 characters.").arg(number(maximum));
}

// The command is added without quotation marks, so it can be read, and copied, just as it has to
// be typed.
QString AppLocalizationsEn::hotkeyRuns(const QString &hotkey, const QString &command) const
{
    return hotkey + QStringLiteral(": ") + command;
}

// Writes the press command before the release command, the order that compositorBindingsOther
// refers to. With the commands A and B for Super+Shift+V it gives "Super+Shift+V: press runs A,
// release runs B".
QString AppLocalizationsEn::hotkeyPressAndReleaseRun(const QString &hotkey, const QString &pressCommand,
                                                     const QString &releaseCommand) const
{
    return hotkey + QStringLiteral(": press runs ") + pressCommand + QStringLiteral(", release runs ")
        + releaseCommand;
}

} // namespace orvane
