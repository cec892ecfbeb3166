#pragma once

#include <functional>

namespace orvane {

class AppPage;

// How a screen opens the app's full pages without knowing how they are made: the composition root
// (app/main) fills these in, so the main screen, the settings page and the tray open the same pages.
struct AppPages
{
    using Factory = std::function<AppPage *()>;

    Factory settings;
    // The settings page on its General tab, where a Wayland session's key bindings are shown.
    Factory keyBindings;
    Factory history;
    Factory snippets;
    Factory notes;
    Factory dictionary;
};

} // namespace orvane
