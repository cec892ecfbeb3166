#include "main/app_pages_factory.h"

#include "features/history/ui/history_screen.h"
#include "features/notes/ui/quick_notes_screen.h"
#include "features/settings/ui/language_model_settings_section.h"
#include "features/settings/ui/recognition_settings_section.h"
#include "features/settings/ui/settings_screen.h"
#include "features/settings/ui/terminal_list_section.h"
#include "features/transcription/ui/transcription_screen.h"
#include "ui/l10n/app_localizations.h"
#include "ui/navigation/page_stack.h"
#include "ui/navigation/placeholder_page.h"

namespace orvane {

namespace {

AppPages::Factory placeholder(AppText title)
{
    return [title] { return new PlaceholderPage(appText(title)); };
}

} // namespace

AppPages makeAppPages(ProviderContainer &container)
{
    AppPages pages{
        .settings = {},
        .history = [&container] { return new HistoryScreen(container); },
        .snippets = placeholder(AppText::snippets),
        .notes = [&container] { return new QuickNotesScreen(container); },
        .dictionary = placeholder(AppText::customDictionary),
    };
    // The settings page opens the library pages too; it never opens itself.
    pages.settings = [&container, pages]() -> AppPage * {
        auto *settings = new SettingsScreen(container, pages);
        settings->addGeneralSection(new RecognitionSettingsSection(container));
        settings->addGeneralSection(new TerminalListSection(container));
        settings->addAiSection(new LanguageModelSettingsSection(container));
        return settings;
    };
    return pages;
}

QWidget *createMainScreen(ProviderContainer &container, const AppPages &pages)
{
    return new PageStack(new TranscriptionScreen(container, pages));
}

} // namespace orvane
