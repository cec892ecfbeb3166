#include "ui/l10n/app_localizations_en.h"

namespace orvane {

namespace {

// Plain decimal without grouping, whatever the default locale says.
QString number(int value)
{
    return QString::number(value);
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString AppLocalizationsEn::text(AppText key) const
{
    switch (key) {
    case AppText::appTitle: return QStringLiteral("Orvane");
    case AppText::cancel: return QStringLiteral("Cancel");
    case AppText::ok: return QStringLiteral("OK");
    case AppText::confirm: return QStringLiteral("Confirm");
    case AppText::retry: return QStringLiteral("Retry");
    case AppText::save: return QStringLiteral("Save");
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
    case AppText::savedAsNoteOutcome: return QStringLiteral("Saved as note — find it in Quick Notes");
    case AppText::copiedToClipboardOutcome: return QStringLiteral("Copied to clipboard — paste with Ctrl+V");
    case AppText::saved: return QStringLiteral("Saved");
    case AppText::saveAsTxt: return QStringLiteral("Save as .txt");
    case AppText::saveAsMd: return QStringLiteral("Save as .md");
    case AppText::noTranscriptionsYet: return QStringLiteral("No transcriptions yet");
    case AppText::pressTheHotkey: return QStringLiteral("Press the hotkey and start speaking");
    case AppText::recordingLabel: return QStringLiteral("Recording...");
    case AppText::processingLabel: return QStringLiteral("Processing...");
    case AppText::copiedToClipboard: return QStringLiteral("Copied to clipboard");
    case AppText::errorLabel: return QStringLiteral("Error");
    case AppText::savedToQuickNotes: return QStringLiteral("Saved to Quick Notes");
    case AppText::startRecording: return QStringLiteral("Start recording");
    case AppText::stopRecording: return QStringLiteral("Stop recording");
    case AppText::processing: return QStringLiteral("Processing");
    case AppText::settingUpHotkey: return QStringLiteral("Setting up hotkey...");
    case AppText::changes: return QStringLiteral("Changes");
    case AppText::acceptAll: return QStringLiteral("Accept All");
    case AppText::revertToOriginal: return QStringLiteral("Revert to original");
    case AppText::added: return QStringLiteral("Added");
    case AppText::removed: return QStringLiteral("Removed");
    case AppText::tapAChangeToToggle: return QStringLiteral("Tap a change to toggle");
    case AppText::apply: return QStringLiteral("Apply");
    case AppText::settings: return QStringLiteral("Settings");
    case AppText::tabAi: return QStringLiteral("AI");
    case AppText::tabGeneral: return QStringLiteral("General");
    case AppText::tabAccount: return QStringLiteral("Account");
    case AppText::aiControls: return QStringLiteral("AI Controls");
    case AppText::removeFillers: return QStringLiteral("Remove fillers");
    case AppText::removeFillersDescription: return QStringLiteral("Remove um, uh, like, you know");
    case AppText::fixGrammar: return QStringLiteral("Fix grammar");
    case AppText::fixGrammarDescription: return QStringLiteral("Correct grammatical errors");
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
    case AppText::signOutTitle: return QStringLiteral("Sign out?");
    case AppText::signOutMessage:
        return QStringLiteral("You will need to sign in again to access your account.");
    case AppText::deleteAccountTitle: return QStringLiteral("Delete account?");
    case AppText::deleteAccountMessage:
        return QStringLiteral("This will permanently delete your account and all associated data. This "
                              "action cannot be undone.");
    case AppText::deleteAccountFailed: return QStringLiteral("Failed to delete account. Please try again.");
    case AppText::settingNotSaved:
        return QStringLiteral("This change could not be saved. It applies until Orvane closes.");
    case AppText::showChangesBeforePasting: return QStringLiteral("Show changes before pasting");
    case AppText::showChangesBeforePastingDescription:
        return QStringLiteral("Hold the cleaned-up text's changes in the panel for 3 seconds, then paste");
    case AppText::startAtLogin: return QStringLiteral("Start at Login");
    case AppText::startAtLoginDescription:
        return QStringLiteral("Start Orvane hidden, with its hotkeys, when you log in");
    case AppText::autostartNotChanged:
        return QStringLiteral(
            "Starting at login could not be changed: the autostart folder is not writable.");
    case AppText::signInUnavailable: return QStringLiteral("Sign-in is not available in this build.");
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
    case AppText::hotkeyCaptureHint:
        return QStringLiteral("Press any key or combination — hold to talk, double-tap to toggle");
    case AppText::useFnKey: return QStringLiteral("Use Fn Key");
    case AppText::fnKeyInUse: return QStringLiteral("Fn key is in use");
    case AppText::keepCurrentSetting: return QStringLiteral("Keep current setting");
    case AppText::changeToDoNothing: return QStringLiteral("Change to Do Nothing");
    case AppText::modifiersAloneRefused:
        return QStringLiteral("Modifier keys alone can't be a hotkey: hold them and press another key.");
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
        return QStringLiteral("Choose any key or combination as your trigger. Use it two ways:");
    case AppText::holdToTalk: return QStringLiteral("Hold to talk");
    case AppText::holdToTalkText: return QStringLiteral("Hold the key to record, release to stop and paste.");
    case AppText::doubleTapToToggle: return QStringLiteral("Double-tap to toggle");
    case AppText::doubleTapToToggleText:
        return QStringLiteral("Tap twice to start recording, tap twice again to stop.");
    case AppText::defaultRawHotkey: return QStringLiteral("Super+Shift+V");
    case AppText::allSet: return QStringLiteral("You're all set!");
    case AppText::allSetText:
        return QStringLiteral(
            "Orvane runs in your menu bar. Close this window anytime — the app keeps running.");
    case AppText::signInPrompt:
        return QStringLiteral("Sign in to sync your settings and unlock all features");
    case AppText::continueWithoutAccount: return QStringLiteral("Continue without account");
    }
    Q_UNREACHABLE();
    return {};
}

QString AppLocalizationsEn::noteSaved(const QString &path) const
{
    return QStringLiteral("Note saved: ") + path;
}

QString AppLocalizationsEn::presetDeleteConfirm(const QString &name) const
{
    return QStringLiteral("Delete ") + quoted(name) + QLatin1Char('?');
}

QString AppLocalizationsEn::snippetDeleteConfirm(const QString &trigger) const
{
    return QStringLiteral("Delete snippet ") + quoted(trigger) + QLatin1Char('?');
}

QString AppLocalizationsEn::snippetCount(int count, int maximum) const
{
    return number(count) + QStringLiteral(" / ") + number(maximum) + QStringLiteral(" snippets");
}

QString AppLocalizationsEn::dictionaryTermCount(int count, int maximum) const
{
    return number(count) + QStringLiteral(" / ") + number(maximum) + QStringLiteral(" terms");
}

QString AppLocalizationsEn::historyCount(int count) const
{
    return number(count) + QStringLiteral(" transcriptions");
}

QString AppLocalizationsEn::historyWordCount(int count) const
{
    return number(count) + QStringLiteral(" words");
}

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

QString AppLocalizationsEn::hotkeyHint(const QString &hotkey) const
{
    return QStringLiteral("Hold ") + hotkey + QStringLiteral(" to dictate from anywhere");
}

QString AppLocalizationsEn::updateNewVersion(const QString &version) const
{
    return QStringLiteral("Version ") + version + QStringLiteral(" is ready to download");
}

QString AppLocalizationsEn::fnKeyConflictMessage(const QString &currentSetting) const
{
    return QStringLiteral("Your Fn key is currently set to ") + quoted(currentSetting)
        + QStringLiteral(" in macOS. Orvane will override this while running. Would you like to change the "
                         "system setting to ")
        + quoted(QStringLiteral("Do Nothing")) + QStringLiteral(" to avoid conflicts?");
}

} // namespace orvane
