#include "main/main_pages_opener.h"

#include "main/app_pages_factory.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/page_stack.h"

namespace orvane {

MainPagesOpener::MainPagesOpener(ProviderContainer &container, QObject *parent)
    : QObject(parent)
    , container_(container)
    , pages_(makeAppPages(container))
{
}

PageStack *MainPagesOpener::createMainScreen()
{
    stack_ = orvane::createMainScreen(container_, pages_);
    opened_ = nullptr;
    return stack_;
}

TrayWiring::Navigation MainPagesOpener::navigation()
{
    const QPointer<MainPagesOpener> self(this);
    return {
        .openNotes =
            [self] {
                if (self)
                    self->open(&AppPages::notes);
            },
        .openSettings =
            [self] {
                if (self)
                    self->open(&AppPages::settings);
            },
    };
}

void MainPagesOpener::open(Page page)
{
    if (!stack_)
        return;
    if (opened_ && opened_ == stack_->top() && openedPage_ == page)
        return;
    // One page over the main screen, as when the user opens it there; the ones in between close.
    stack_->popToRoot();
    AppPage *shown = (pages_.*page)();
    stack_->push(shown);
    opened_ = shown;
    openedPage_ = page;
}

} // namespace orvane
