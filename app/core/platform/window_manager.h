#pragma once

class QWidget;

namespace orvane {

// The main window as the app sees it; the runner owns the real window.
class WindowManager
{
public:
    virtual ~WindowManager() = default;

    // Puts the app's root view into the window; the window takes ownership.
    virtual void setRootView(QWidget *rootView) = 0;
    // With prevent-close on, the window's close button hides the window instead of closing it (or, on a
    // desktop without a tray, minimises it).
    virtual void setPreventClose(bool preventClose) = 0;
    // Shows the window, restoring it when minimised.
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void hide() = 0;
};

} // namespace orvane
