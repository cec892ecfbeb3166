/*
 * Shows one of two panels, signed in or signed out, according to the authentication state. The
 * constructor builds both panels once and keeps pointers to the widgets that vary; showState then
 * fills in and switches them, first for the current state and afterwards on state changes. Buttons
 * and cards start coroutines through detach, and what they do to the session returns as a new
 * state rather than as a direct change to the widgets. Sign-out and account deletion first ask in
 * a dialog, during which the tab itself may be destroyed.
 */
#include "features/settings/ui/account_settings_tab.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/auth/state/auth_providers.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_card.h"
#include "ui/controls/app_dialog.h"
#include "ui/controls/app_snackbar.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kAppIconSize = 40;
constexpr int kAppIconRadius = 8;
const QString kAppIconPath = QStringLiteral(":/assets/icons/tray_idle.png");

// The application's picture, 40 across with rounded corners.
QLabel *appIconLabel()
{
    // Without an application object there is no ratio to ask for, so the picture is drawn at one
    // pixel per unit.
    const qreal scale = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap picture(QSize(kAppIconSize, kAppIconSize) * scale);
    // Lets the drawing below stay in units of 40 by 40 whatever the screen: at a ratio of 1.5 the
    // pixmap has 60 by 60 pixels but is still painted and laid out as 40.
    picture.setDevicePixelRatio(scale);
    // A new pixmap's contents are undefined; clearing it keeps the area outside the rounded
    // corners see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, kAppIconSize, kAppIconSize), kAppIconRadius, kAppIconRadius);
    painter.fillPath(rounded, AppTheme::withOpacity(AppTheme::fieldFill, 1.0));
    // Set after the background is filled, so that the picture drawn next cannot spill over the
    // rounded corners.
    painter.setClipPath(rounded);
    // An inset of 4 on each side leaves 32 by 32 for the picture itself.
    painter.drawPixmap(QRect(4, 4, kAppIconSize - 8, kAppIconSize - 8), QPixmap(kAppIconPath));
    // Painting has to be finished before the label takes the pixmap.
    painter.end();
    auto *label = new QLabel;
    label->setPixmap(picture);
    label->setFixedSize(kAppIconSize, kAppIconSize);
    return label;
}

} // namespace

// auth_ is set in the initialiser list because buildSignedOut already asks it which sign-ins are
// available.
AccountSettingsTab::AccountSettingsTab(ProviderContainer &container, QWidget *parent)
    : SettingsTabPage(parent)
    , auth_(container.read(authNotifierProvider))
    , logger_(container.read(loggerProvider))
{
    auto *forms = new QWidget;
    auto *column = new QVBoxLayout(forms);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Both panels exist for the tab's whole life. Building them sets the widget pointers that
    // showState uses without checking, so it has to come before the first showState call.
    signedIn_ = buildSignedIn();
    signedOut_ = buildSignedOut();
    column->addWidget(signedIn_);
    column->addWidget(signedOut_);
    addSection(appText(AppText::account), forms);

    auto *version = new TextLabel(appText(AppText::appTitle) + QStringLiteral(" v")
                                      + container.read(appConfigProvider)->version,
                                  TextStyle::bodySmall, AppTheme::onSurface, AppTheme::faintOpacity);
    version->setAlignment(Qt::AlignHCenter);
    version->setContentsMargins(0, 24, 0, 0);
    addContent(version);

    auth_->onStateChanged(this, [this](const AuthState &, const AuthState &next) { showState(next); });
    // The state held now is shown directly instead of waiting for the first change.
    showState(auth_->state());
}

// Builds the panel with empty name and email labels, which showState fills once a user is known.
QWidget *AccountSettingsTab::buildSignedIn()
{
    auto *who = new QWidget;
    auto *row = new QHBoxLayout(who);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new IconLabel(AppIcon::account, 48, AppTheme::primary));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    userName_ = new TextLabel(QString(), TextStyle::labelLarge);
    userEmail_
        = new TextLabel(QString(), TextStyle::bodySmall, AppTheme::onSurface, AppTheme::mutedTextOpacity);
    texts->addWidget(userName_);
    texts->addWidget(userEmail_);
    row->addLayout(texts, 1);

    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new AppCard(who));
    AppCard *signOut = buildActionCard(AppIcon::logout, AppText::signOut, AppTheme::onSurface);
    // A signal handler cannot await, so the coroutine is handed to detach together with the logger
    // and a name for the work.
    connect(signOut, &AppCard::tapped, this,
            [this] { detach(askToSignOut(), logger_, QStringLiteral("ask to sign out")); });
    column->addWidget(signOut);
    AppCard *deleteAccount = buildActionCard(AppIcon::delete_, AppText::deleteAccount, AppTheme::error);
    connect(deleteAccount, &AppCard::tapped, this,
            [this] { detach(askToDeleteAccount(), logger_, QStringLiteral("ask to delete the account")); });
    column->addWidget(deleteAccount);
    return box;
}

// Builds the look of a tappable card and nothing more; the caller connects its tapped signal. The
// label also becomes the accessible name, as the visible text belongs to a child widget and not to
// the card.
AppCard *AccountSettingsTab::buildActionCard(AppIcon icon, AppText label, QRgb colour)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new IconLabel(icon, 22, colour));
    row->addWidget(new TextLabel(appText(label), TextStyle::labelLarge, colour), 1);
    auto *card = new AppCard(content);
    card->setTappable(true);
    card->setAccessibleName(appText(label));
    return card;
}

QWidget *AccountSettingsTab::buildSignedOut()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *identity = new QHBoxLayout;
    identity->setSpacing(12);
    identity->addWidget(appIconLabel());
    identity->addWidget(new TextLabel(appText(AppText::notSignedIn), TextStyle::labelLarge), 1);
    column->addLayout(identity);

    // Built even when there is no error, as showState shows or hides the whole row, icon included.
    errorRow_ = new QWidget;
    auto *errorLine = new QHBoxLayout(errorRow_);
    errorLine->setContentsMargins(0, 0, 0, 0);
    errorLine->setSpacing(8);
    errorLine->addWidget(new IconLabel(AppIcon::errorOutline, 18, AppTheme::error), 0, Qt::AlignTop);
    errorText_ = new TextLabel(QString(), TextStyle::bodySmall, AppTheme::error);
    errorText_->setWordWrap(true);
    errorLine->addWidget(errorText_, 1);
    column->addWidget(errorRow_);

    auto *buttons = new QWidget;
    auto *buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->setSpacing(8);
    google_ = new AppButton({.label = appText(AppText::signInWithGoogle),
                             .variant = AppButtonVariant::secondary,
                             .fullWidth = true});
    connect(google_, &AppButton::clicked, this,
            [this] { detach(auth_->signInWithGoogle(), logger_, QStringLiteral("sign in with Google")); });
    apple_ = new AppButton({.label = appText(AppText::signInWithApple),
                            .variant = AppButtonVariant::secondary,
                            .fullWidth = true});
    connect(apple_, &AppButton::clicked, this,
            [this] { detach(auth_->signInWithApple(), logger_, QStringLiteral("sign in with Apple")); });
    // A sign-in this build cannot offer is not shown; with none at all the card says so.
    google_->setVisible(auth_->isGoogleSignInAvailable());
    apple_->setVisible(auth_->isAppleSignInAvailable());
    buttonColumn->addWidget(google_);
    buttonColumn->addWidget(apple_);
    // Availability is read here once, while the panel is built; showState does not look at it
    // again.
    if (!auth_->isGoogleSignInAvailable() && !auth_->isAppleSignInAvailable()) {
        auto *unavailable = new TextLabel(appText(AppText::signInUnavailable), TextStyle::bodyMedium,
                                          AppTheme::onSurface, AppTheme::secondaryTextOpacity);
        unavailable->setWordWrap(true);
        buttonColumn->addWidget(unavailable);
    }
    column->addWidget(new AppCard(buttons));
    return box;
}

// Any status other than authenticated shows the signed-out panel, so it stays in view while a
// sign-in is loading and can show its progress.
void AccountSettingsTab::showState(const AuthState &state)
{
    const bool authenticated = state.status == AuthStatus::authenticated;
    signedIn_->setVisible(authenticated);
    signedOut_->setVisible(!authenticated);
    if (authenticated) {
        // The user may be absent even in the authenticated state, and a user may have no name. A
        // missing name hides its label, so no blank line stands above the email.
        const std::optional<QString> name = state.user ? state.user->name : std::nullopt;
        userName_->setText(name.value_or(QString()));
        userName_->setVisible(name.has_value());
        userEmail_->setText(state.user ? state.user->email : QString());
        // The signed-out widgets are left as they were while hidden; the next state that is not
        // authenticated brings them up to date.
        return;
    }
    errorText_->setText(state.errorMessage.value_or(QString()));
    errorRow_->setVisible(state.errorMessage.has_value());
    const bool loading = state.status == AuthStatus::loading;
    // Loading first: it remembers and restores the enabled state around itself.
    google_->setLoading(loading && state.pendingProvider == AuthProvider::google);
    apple_->setLoading(loading && state.pendingProvider == AuthProvider::apple);
    // Both buttons are blocked while either sign-in runs, though just the pending one shows
    // progress: with Google pending, Google spins and Apple is merely disabled.
    google_->setEnabled(!loading);
    apple_->setEnabled(!loading);
}

// Asks for confirmation and starts the sign-out without waiting for it to end.
QCoro::Task<> AccountSettingsTab::askToSignOut()
{
    // The tab can be destroyed while the dialog is open. This pointer then turns null, and it
    // lives in the coroutine's own frame, so it can still be read when the coroutine resumes.
    const QPointer<AccountSettingsTab> self(this);
    AppDialog::Options options{.title = appText(AppText::signOutTitle),
                               .type = AppDialogType::confirmation,
                               .message = appText(AppText::signOutMessage),
                               .confirmLabel = appText(AppText::signOut)};
    const std::optional<bool> confirmed = co_await AppDialog::show(this, std::move(options));
    // An empty answer differs from true just as false does, so both stop here. No member may be
    // used after the await before this test.
    if (!self || confirmed != true)
        co_return;
    detach(auth_->signOut(), logger_, QStringLiteral("sign out"));
}

// Asks first, then waits for the deletion so that a failure can be reported. Success needs no
// message of its own here.
QCoro::Task<> AccountSettingsTab::askToDeleteAccount()
{
    const QPointer<AccountSettingsTab> self(this);
    AppDialog::Options options{.title = appText(AppText::deleteAccountTitle),
                               .type = AppDialogType::destructive,
                               .message = appText(AppText::deleteAccountMessage),
                               .confirmLabel = appText(AppText::deleteAccount)};
    const std::optional<bool> confirmed = co_await AppDialog::show(this, std::move(options));
    if (!self || confirmed != true)
        co_return;
    // The notifier outlives this tab; the tab may be gone when the backend answers.
    const auto auth = auth_;
    // The exception goes no further than the handler below, so detach does not see it; the flag
    // carries the failure to the message, whose text is fixed.
    bool failed = false;
    try {
        co_await auth->deleteAccount();
    } catch (...) {
        failed = true;
    }
    // Tested a second time because the deletion is another wait during which the tab can go away;
    // without the tab there is nowhere to show the message.
    if (failed && self)
        AppSnackbar::show(this,
                          {.message = appText(AppText::deleteAccountFailed), .type = AppSnackbarType::error});
}

} // namespace orvane
