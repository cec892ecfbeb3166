#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;

namespace orvane {

class AppLogger;
class AuthNotifier;
class ProviderContainer;

// The root view inside the main window. It starts on the loading page, then shows the first-start flow
// until it has been finished once, the sign-in screen while nobody is signed in (never where no backend
// is configured: there is no account then), and the main screen. Reaching a signed-in account on the
// sign-in screen moves on to the main screen; losing it there comes back to the sign-in screen.
class OrvaneApp final : public QWidget
{
    Q_OBJECT

public:
    enum class Screen { loading, onboarding, login, main };
    Q_ENUM(Screen)

    using ScreenFactory = std::function<QWidget *()>;

    // `mainScreen` makes the main screen the first time it is shown; the root view owns it.
    OrvaneApp(ProviderContainer &container, ScreenFactory mainScreen, QWidget *parent = nullptr);
    ~OrvaneApp() override;

    Screen screen() const { return screen_; }

signals:
    // Once, right after the first frame has been drawn.
    void firstFrameDrawn();
    void screenChanged(Screen screen);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initialise();
    void _onOnboardingComplete();
    void _goToMain();
    void showLoginOrMain();
    void watchAccount();
    void show(Screen screen, QWidget *page);

    ProviderContainer &container_;
    ScreenFactory mainScreenFactory_;
    std::shared_ptr<AppLogger> logger_;
    // Null where no backend is configured.
    std::shared_ptr<AuthNotifier> auth_;
    QStackedLayout *screens_;
    QWidget *loginScreen_ = nullptr;
    QWidget *mainScreen_ = nullptr;
    Screen screen_ = Screen::loading;
    bool drawn_ = false;
    bool mainDrawn_ = false;
};

} // namespace orvane
