#include "main/app_pages_factory.h"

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

AppPages makeAppPages(ProviderContainer &)
{
    return {
        .settings = placeholder(AppText::settings),
        .history = placeholder(AppText::history),
        .snippets = placeholder(AppText::snippets),
        .notes = placeholder(AppText::quickNotes),
        .dictionary = placeholder(AppText::customDictionary),
    };
}

QWidget *createMainScreen(ProviderContainer &container, const AppPages &pages)
{
    return new PageStack(new TranscriptionScreen(container, pages));
}

} // namespace orvane
