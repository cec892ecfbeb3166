#pragma once

#include "services/tray/tray_wiring.h"
#include "ui/navigation/app_pages.h"

#include <QObject>
#include <QPointer>

namespace orvane {

class PageStack;
class ProviderContainer;

// Opens the settings and notes pages over the main screen from outside it: the tray's items. It makes
// the main screen, so it knows the page stack to open them on. Before the user is in (onboarding,
// sign-in) there is no main screen and the items only show the window.
class MainPagesOpener final : public QObject
{
    Q_OBJECT

public:
    MainPagesOpener(ProviderContainer &container, QObject *parent = nullptr);

    // The main screen for the root view to mount; one at a time (a new one replaces the old one here).
    PageStack *createMainScreen();
    // What the tray's Settings and Quick Note items open.
    TrayWiring::Navigation navigation();

private:
    using Page = AppPages::Factory AppPages::*;

    // Shows `page` over the main screen, unless it is already the page in front: what the user typed
    // there stays.
    void open(Page page);

    ProviderContainer &container_;
    AppPages pages_;
    QPointer<PageStack> stack_;
    QPointer<QWidget> opened_;
    Page openedPage_ = nullptr;
};

} // namespace orvane
