#pragma once

#include <QWidget>

#include <memory>

namespace orvane {

class AppButton;
class AppCard;
class AuthNotifier;
class ProviderContainer;
class TextLabel;

// The sign-in screen: Google sign-in where a Google client is configured, or going on without an
// account. Reports `finished` when the user may go on: signed in, or chose to continue without.
class LoginScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit LoginScreen(ProviderContainer &container, QWidget *parent = nullptr);

signals:
    void finished();

private:
    void refresh();

    std::shared_ptr<AuthNotifier> auth_;
    AppCard *errorCard_;
    TextLabel *error_;
    AppButton *google_;
    AppButton *cancel_;
    AppButton *continue_;
};

} // namespace orvane
