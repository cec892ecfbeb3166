#pragma once

#include "core/providers/provider_container.h"
#include "features/settings/ui/settings_tab_page.h"
#include "ui/l10n/app_text.h"
#include "ui/theme/app_icons.h"

#include <QCoroTask>

#include <memory>

namespace orvane {

class AppButton;
class AppCard;
class AppLogger;
class AuthNotifier;
class TextLabel;
struct AuthState;

// The settings page's "Account" tab: who is signed in, with sign-out and account deletion, or the
// sign-in buttons and the last sign-in failure; the version at the bottom.
class AccountSettingsTab final : public SettingsTabPage
{
    Q_OBJECT

public:
    explicit AccountSettingsTab(ProviderContainer &container, QWidget *parent = nullptr);

private:
    QWidget *buildSignedIn();
    QWidget *buildSignedOut();
    AppCard *buildActionCard(AppIcon icon, AppText label, QRgb colour);
    void showState(const AuthState &state);
    QCoro::Task<> askToSignOut();
    QCoro::Task<> askToDeleteAccount();

    std::shared_ptr<AuthNotifier> auth_;
    std::shared_ptr<AppLogger> logger_;
    QWidget *signedIn_ = nullptr;
    QWidget *signedOut_ = nullptr;
    TextLabel *userName_ = nullptr;
    TextLabel *userEmail_ = nullptr;
    QWidget *errorRow_ = nullptr;
    TextLabel *errorText_ = nullptr;
    AppButton *google_ = nullptr;
    AppButton *apple_ = nullptr;
};

} // namespace orvane
