#pragma once

#include "ui/l10n/app_text.h"
#include "ui/theme/app_icons.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

namespace orvane {

class AppButton;
class AppLogger;
class IconLabel;

// A first-start step about one permission: whether it is granted, what it means on this desktop, and a
// button that asks for it while it is not granted. Answers that arrive after the step has gone are
// dropped.
class PermissionStep final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool granted READ isGranted NOTIFY grantedChanged)

public:
    using Check = std::function<QCoro::Task<bool>()>;

    struct Options
    {
        AppIcon icon = AppIcon::mic;
        AppText headline = AppText::microphoneAccess;
        AppText text = AppText::microphoneAccessText;
        // What the permission means on Linux, in plain words.
        AppText platformNote = AppText::microphoneOnLinux;
        AppText grantedLabel = AppText::microphoneAccessGranted;
        AppText buttonLabel = AppText::grantMicrophoneAccess;
        AppIcon buttonIcon = AppIcon::mic;
        // Whether it is granted now, without asking the user.
        Check query{};
        // Asks for it (the platform may ask the user) and answers whether it is granted then.
        Check request{};
    };

    PermissionStep(Options options, std::shared_ptr<AppLogger> logger, QWidget *parent = nullptr);

    bool isGranted() const { return granted_; }
    // Looks the permission up again (without asking the user).
    void check();

signals:
    void grantedChanged(bool granted);

private:
    void run(Check check, const QString &what);
    void setGranted(bool granted);

    Options options_;
    std::shared_ptr<AppLogger> logger_;
    bool granted_ = false;
    IconLabel *picture_;
    QWidget *grantedRow_;
    AppButton *button_;
};

} // namespace orvane
