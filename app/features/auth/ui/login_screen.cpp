/*
 * Shows the sign-in column and keeps it in step with the account state. The constructor builds the
 * widgets, connects the buttons and subscribes to the notifier; from then on every state change
 * goes through refresh, which derives the error card, the button states and the cancel button from
 * that one state. Clicks never alter the widgets directly: they call the notifier, and its next
 * state does. The screen reports that it is finished either when the state turns authenticated or
 * when the user continues without an account.
 */
#include "features/auth/ui/login_screen.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/auth/state/auth_providers.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_card.h"
#include "ui/controls/app_logo.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

namespace {

// An upper limit, not a fixed width: the column still shrinks in a narrow window.
constexpr int kColumnWidth = 400;
constexpr int kLogoSize = 80;
constexpr int kLogoRadius = 16;
constexpr int kErrorIconSize = 20;

} // namespace

// The controls start without a parent; adding them to the layouts below gives them one, which then
// owns and deletes them. They are created in the initialiser list because refresh uses them all.
LoginScreen::LoginScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , auth_(container.read(authNotifierProvider))
    , errorCard_(new AppCard)
    , error_(new TextLabel(QString(), TextStyle::bodyMedium, AppTheme::error))
    , google_(new AppButton({.label = appText(AppText::signInWithGoogle),
                             .icon = AppIcon::googleMark,
                             .variant = AppButtonVariant::secondary,
                             .fullWidth = true}))
    , cancel_(new AppButton({.label = appText(AppText::cancel),
                             .variant = AppButtonVariant::text,
                             .size = AppButtonSize::small}))
    , continue_(new AppButton(
          {.label = appText(AppText::continueWithoutAccount), .variant = AppButtonVariant::text}))
{
    setObjectName(QStringLiteral("loginScreen"));
    auto *column = new QWidget;
    column->setMaximumWidth(kColumnWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(0);
    // Together with the equal stretch at the end of the column, this keeps the content vertically
    // centred when the window is taller than it needs.
    layout->addStretch(1);
    layout->addWidget(new AppLogo(kLogoSize, kLogoRadius), 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    auto *title = new TextLabel(appText(AppText::appTitle), TextStyle::headlineLarge);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addSpacing(8);
    auto *prompt = new TextLabel(appText(AppText::signInPrompt), TextStyle::bodyMedium, AppTheme::onSurface,
                                 AppTheme::mutedTextOpacity);
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    layout->addSpacing(32);

    auto *errorContent = new QWidget;
    auto *errorRow = new QHBoxLayout(errorContent);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->addWidget(new IconLabel(AppIcon::errorOutline, kErrorIconSize, AppTheme::error), 0,
                        Qt::AlignTop);
    error_->setWordWrap(true);
    errorRow->addWidget(error_, 1);
    errorCard_->setContent(errorContent);
    errorCard_->setBorderColour(AppTheme::withOpacity(AppTheme::error, 0.4));
    layout->addWidget(errorCard_);
    layout->addSpacing(16);

    // The account's other sign-in is not offered on Linux.
    google_->setVisible(auth_->isGoogleSignInAvailable());
    layout->addWidget(google_);
    layout->addSpacing(8);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(continue_, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    auto *centred = new QWidget;
    auto *centring = new QHBoxLayout(centred);
    centring->addStretch(1);
    // The factors 1, 10 and 1 give the column most of the width until it reaches its maximum.
    // Leaving margins aside, 360 pixels split into 30, 300 and 30; at 1200 the column would get
    // 1000 but stops at 400, and the two sides share the rest.
    centring->addWidget(column, 10);
    centring->addStretch(1);
    auto *scroll = new QScrollArea;
    // Lets the content grow with the viewport, which the centring depends on; otherwise it would
    // stay at its own preferred size. When the window is too small, the area scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(centred);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    const std::shared_ptr<AppLogger> logger = container.read(loggerProvider);
    // Signing in is a coroutine that may wait a long time for the browser, so the click handler
    // starts it and returns. Its outcome arrives through the state change handler below.
    connect(google_, &QPushButton::clicked, this, [this, logger] {
        detach(auth_->signInWithGoogle(), logger, QStringLiteral("sign in with Google"));
    });
    // A browser the user never comes back from would otherwise hold the screen for minutes.
    connect(cancel_, &QPushButton::clicked, this, [this] { auth_->cancelSignIn(); });
    connect(continue_, &QPushButton::clicked, this, &LoginScreen::finished);
    auth_->onStateChanged(this, [this](const AuthState &previous, const AuthState &next) {
        refresh();
        // Only the step into authenticated counts. Going from loading to authenticated emits the
        // signal, while a change from authenticated to authenticated, such as new user details,
        // does not emit it again.
        if (previous.status != AuthStatus::authenticated && next.status == AuthStatus::authenticated)
            emit finished();
    });
    // The handler above serves changes, so the state that already holds has to be drawn once here.
    // This draws only; it does not emit finished.
    refresh();
}

void LoginScreen::refresh()
{
    const AuthState &state = auth_->state();
    const bool busy = state.status == AuthStatus::loading;
    error_->setText(state.errorMessage.value_or(QString()));
    // Starting a sign-in clears the message in the state, so the card of an earlier failure
    // disappears as soon as the next attempt begins.
    errorCard_->setVisible(state.errorMessage.has_value());
    // The busy mark needs both the loading status and Google as the pending provider. A loading
    // state with no provider still disables the buttons, but shows neither the mark nor the cancel
    // button.
    google_->setLoading(busy && state.pendingProvider == AuthProvider::google);
    google_->setEnabled(!busy);
    cancel_->setVisible(busy && state.pendingProvider.has_value());
    continue_->setEnabled(!busy);
}

} // namespace orvane
