#include "main/app_pages_factory.h"

#include "features/dictionary/ui/custom_dictionary_screen.h"
#include "features/history/ui/history_screen.h"
#include "features/notes/ui/quick_notes_screen.h"
#include "features/settings/ui/language_model_settings_section.h"
#include "features/settings/ui/recognition_settings_section.h"
#include "features/settings/ui/settings_screen.h"
#include "features/settings/ui/terminal_list_section.h"
#include "features/snippets/ui/snippets_screen.h"
#include "features/transcription/ui/transcription_screen.h"
#include "ui/navigation/page_stack.h"

namespace orvane {

AppPages makeAppPages(ProviderContainer &container)
{
    AppPages pages{
        .settings = {},
        .keyBindings = {},
        .history = [&container]() -> AppPage * { return new HistoryScreen(container); },
        .snippets = [&container]() -> AppPage * { return new SnippetsScreen(container); },
        .notes = [&container]() -> AppPage * { return new QuickNotesScreen(container); },
        .dictionary = [&container]() -> AppPage * { return new CustomDictionaryScreen(container); },
    };
    // The settings page opens the library pages too; it never opens itself.
    const auto settingsPage = [&container, pages] {
        auto *settings = new SettingsScreen(container, pages);
        settings->addGeneralSection(new RecognitionSettingsSection(container));
        settings->addGeneralSection(new TerminalListSection(container));
        settings->addAiSection(new LanguageModelSettingsSection(container));
        return settings;
    };
    pages.settings = [settingsPage]() -> AppPage * { return settingsPage(); };
    pages.keyBindings = [settingsPage]() -> AppPage * {
        SettingsScreen *settings = settingsPage();
        settings->showTab(SettingsScreen::Tab::general);
        return settings;
    };
    return pages;
}

PageStack *createMainScreen(ProviderContainer &container, const AppPages &pages)
{
    return new PageStack(new TranscriptionScreen(container, pages));
}

} // namespace orvane
