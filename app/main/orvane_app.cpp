#include "main/orvane_app.h"

#include "core/errors/caught_error.h"
#include "core/providers/core_providers.h"
#include "features/auth/state/auth_providers.h"
#include "features/auth/ui/login_screen.h"
#include "features/onboarding/ui/onboarding_screen.h"
#include "main/onboarding_progress.h"
#include "ui/controls/app_loading_indicator.h"

#include <QGridLayout>
#include <QMetaEnum>
#include <QStackedLayout>
#include <QTimer>

namespace orvane {

namespace {

// An empty page with a spinner in its centre.
QWidget *createLoadingPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("loadingPage"));
    auto *layout = new QGridLayout(page);
    layout->addWidget(new AppLoadingIndicator, 0, 0, Qt::AlignCenter);
    return page;
}

QString screenName(OrvaneApp::Screen screen)
{
    return QString::fromLatin1(QMetaEnum::fromType<OrvaneApp::Screen>().valueToKey(static_cast<int>(screen)));
}

} // namespace

OrvaneApp::OrvaneApp(ProviderContainer &container, ScreenFactory mainScreen, QWidget *parent)
    : QWidget(parent)
    , container_(container)
    , mainScreenFactory_(std::move(mainScreen))
    , logger_(container.read(loggerProvider))
    , screens_(new QStackedLayout(this))
{
    screens_->addWidget(createLoadingPage());
    // Without a backend there is no account: nothing to restore, nothing to sign in to.
    if (!container.read(workerUrlProvider)->isEmpty())
        watchAccount();
    // After the start-up has loaded the stored settings, and once the loading page could be shown.
    QTimer::singleShot(0, this, &OrvaneApp::initialise);
}

OrvaneApp::~OrvaneApp() = default;

void OrvaneApp::initialise()
{
    bool onboardingDue = false;
    try {
        onboardingDue = OnboardingProgress(container_.read(preferenceStoreProvider)).shouldShowOnboarding();
        logger_->info(onboardingDue ? QStringLiteral("Start: first-start flow not completed yet")
                                    : QStringLiteral("Start: first-start flow already completed"));
    } catch (...) {
        // The app stays usable: it goes on as after the first-start flow.
        logger_->warning(QStringLiteral("Start: could not read whether the first-start flow was completed"),
                         CaughtError::current().text);
    }
    if (!onboardingDue) {
        showLoginOrMain();
        return;
    }
    auto *onboarding = new OnboardingScreen(container_);
    connect(onboarding, &OnboardingScreen::finished, this, &OrvaneApp::_onOnboardingComplete);
    show(Screen::onboarding, onboarding);
}

void OrvaneApp::_onOnboardingComplete()
{
    try {
        OnboardingProgress(container_.read(preferenceStoreProvider)).completeOnboarding();
    } catch (...) {
        // Not fatal: the flow is simply offered again at the next start.
        logger_->warning(QStringLiteral("Start: could not store that the first-start flow was completed"),
                         CaughtError::current().text);
    }
    QWidget *onboarding = screens_->currentWidget();
    showLoginOrMain();
    // Never shown again in this run.
    onboarding->deleteLater();
}

void OrvaneApp::showLoginOrMain()
{
    if (!auth_ || auth_->isSignedIn()) {
        _goToMain();
        return;
    }
    if (!loginScreen_) {
        auto *login = new LoginScreen(container_);
        connect(login, &LoginScreen::finished, this, &OrvaneApp::_goToMain);
        loginScreen_ = login;
    }
    show(Screen::login, loginScreen_);
}

void OrvaneApp::_goToMain()
{
    if (screen_ == Screen::main)
        return;
    if (!mainScreen_)
        mainScreen_ = mainScreenFactory_();
    show(Screen::main, mainScreen_);
}

void OrvaneApp::watchAccount()
{
    auth_ = container_.read(authNotifierProvider);
    auth_->onStateChanged(this, [this](const AuthState &previous, const AuthState &next) {
        // The first-start flow is never interrupted; a session restored before the sign-in screen
        // appeared is taken into account when it does (showLoginOrMain).
        if (next.status == AuthStatus::authenticated && screen_ == Screen::login) {
            _goToMain();
        } else if (previous.status == AuthStatus::authenticated && next.status == AuthStatus::unauthenticated
                   && screen_ == Screen::main) {
            showLoginOrMain();
        }
    });
}

void OrvaneApp::show(Screen screen, QWidget *page)
{
    if (screens_->indexOf(page) < 0)
        screens_->addWidget(page);
    screens_->setCurrentWidget(page);
    screen_ = screen;
    logger_->info(QStringLiteral("Root view: showing the ") + screenName(screen) + QStringLiteral(" screen"));
    emit screenChanged(screen);
}

void OrvaneApp::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Both notices go out after this frame is finished, not in the middle of it.
    if (!drawn_) {
        drawn_ = true;
        QTimer::singleShot(0, this, &OrvaneApp::firstFrameDrawn);
    }
    // The pages paint no background of their own, so the root view paints under each of their frames.
    // The start-up bench reads how long a start takes until the user sees the main screen from this line.
    if (screen_ == Screen::main && !mainDrawn_) {
        mainDrawn_ = true;
        QTimer::singleShot(0, this, [this] {
            logger_->debug(QStringLiteral("Root view: first frame of the main screen drawn"));
        });
    }
}

} // namespace orvane
