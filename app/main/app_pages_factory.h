#pragma once

#include "ui/navigation/app_pages.h"

namespace orvane {

class PageStack;
class ProviderContainer;

// The app's full pages, as the main screen, the settings page and the tray open them; the settings page
// with every section.
AppPages makeAppPages(ProviderContainer &container);

// The main window's content once the user is in: the page stack whose root is the main screen.
PageStack *createMainScreen(ProviderContainer &container, const AppPages &pages);

} // namespace orvane
