/*
 * Leads the user through the first-start pages, which sit in a CrossFadeStack whose indexes are
 * the step numbers. The two permission pages receive their look-ups as coroutines that share
 * ownership of the service they ask, and they start asking at the first showEvent(). The buttons
 * lead either to goTo(), which moves the page, dots and buttons together, or to finish(), which
 * reports the end. The pages have to be in the stack before the constructor calls goTo(0).
 */
#include "features/onboarding/ui/onboarding_screen.h"

#include "core/providers/core_providers.h"
#include "features/onboarding/ui/cross_fade_stack.h"
#include "features/onboarding/ui/hotkey_step.h"
#include "features/onboarding/ui/onboarding_step_layout.h"
#include "features/onboarding/ui/permission_step.h"
#include "features/onboarding/ui/progress_dots.h"
#include "services/audio/audio_recorder_provider.h"
#include "services/clipboard/clipboard_service_provider.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_logo.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QCoroTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Steps count from 0, so with five steps the last one is 4.
constexpr int kLastStep = OnboardingScreen::kStepCount - 1;
constexpr int kLogoSize = 100;
constexpr int kLogoRadius = 20;
constexpr int kDoneIconSize = 80;
// How long the desktop gets to record a granted Accessibility permission before it is looked up again.
constexpr auto kAccessibilitySettleTime = std::chrono::seconds(2);

// A page of picture and texts alone: the layout stepColumn() returns for further widgets is left
// empty.
QWidget *messageStep(QWidget *picture, AppText headline, AppText text)
{
    auto *step = new QWidget;
    stepColumn(*step, picture, headline, text);
    return step;
}

// Query and request are the same function here, so pressing the button repeats the look-up that
// check() makes.
PermissionStep *microphoneStep(ProviderContainer &container)
{
    const auto recorder = container.read(audioRecorderProvider);
    // No desktop this runs on asks the user for the microphone, so it is looked up at once.
    const PermissionStep::Check query = [recorder]() -> QCoro::Task<bool> {
        // The captured pointer is read from the lambda object, not from the coroutine's frame, so
        // that object must live until the task ends. PermissionStep::run() keeps its copy of the
        // function for that long.
        const bool allowed = co_await recorder->hasPermission();
        co_return allowed;
    };
    return new PermissionStep({.icon = AppIcon::mic,
                               .headline = AppText::microphoneAccess,
                               .text = AppText::microphoneAccessText,
                               .platformNote = AppText::microphoneOnLinux,
                               .grantedLabel = AppText::microphoneAccessGranted,
                               .buttonLabel = AppText::grantMicrophoneAccess,
                               .buttonIcon = AppIcon::mic,
                               .query = query,
                               .request = query},
                              container.read(loggerProvider));
}

PermissionStep *accessibilityStep(ProviderContainer &container)
{
    const auto clipboard = container.read(clipboardServiceProvider);
    const PermissionStep::Check query = [clipboard]() -> QCoro::Task<bool> {
        const bool trusted = co_await clipboard->hasAccessibilityPermission();
        co_return trusted;
    };
    // Asks, waits two seconds and only then looks the permission up, as an earlier look could
    // still find the old answer. The button shows its loading state for the whole time, because
    // PermissionStep::run() ends it after this task.
    const PermissionStep::Check request = [clipboard]() -> QCoro::Task<bool> {
        co_await clipboard->requestAccessibilityPermission();
        co_await QCoro::sleepFor(kAccessibilitySettleTime);
        const bool trusted = co_await clipboard->hasAccessibilityPermission();
        co_return trusted;
    };
    return new PermissionStep({.icon = AppIcon::accessibility,
                               .headline = AppText::accessibilityPermission,
                               .text = AppText::accessibilityPermissionText,
                               .platformNote = AppText::accessibilityOnLinux,
                               .grantedLabel = AppText::accessibilityGranted,
                               .buttonLabel = AppText::openAccessibilitySettings,
                               .buttonIcon = AppIcon::settings,
                               .query = query,
                               .request = request},
                              container.read(loggerProvider));
}

} // namespace

OnboardingScreen::OnboardingScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , dots_(new ProgressDots(kStepCount))
    , steps_(new CrossFadeStack)
    , back_(new AppButton({.label = appText(AppText::back), .variant = AppButtonVariant::text}))
    , skip_(new AppButton(
          {.label = appText(AppText::skip), .variant = AppButtonVariant::text, .size = AppButtonSize::small}))
    , next_(new AppButton({.label = appText(AppText::next)}))
{
    setObjectName(QStringLiteral("onboardingScreen"));
    microphone_ = microphoneStep(container);
    accessibility_ = accessibilityStep(container);
    // The order of these calls fixes the step numbers: welcome 0, microphone 1, accessibility 2,
    // hotkey 3, done 4. A page added or removed here needs kStepCount changed too, since the dots
    // and the last-step test depend on it.
    steps_->addWidget(
        messageStep(new AppLogo(kLogoSize, kLogoRadius), AppText::welcomeTitle, AppText::welcomeText));
    steps_->addWidget(microphone_);
    steps_->addWidget(accessibility_);
    steps_->addWidget(new HotkeyStep(container));
    steps_->addWidget(messageStep(new IconLabel(AppIcon::checkCircle, kDoneIconSize, AppTheme::success),
                                  AppText::allSet, AppText::allSetText));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addStretch(1);
    buttons->addWidget(skip_);
    buttons->addSpacing(8);
    buttons->addWidget(next_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(dots_, 0, Qt::AlignHCenter);
    layout->addWidget(steps_, 1);
    layout->addLayout(buttons);

    // From step 2 this goes to 1; at step 0 the lower bound turns -1 back into 0.
    connect(back_, &QPushButton::clicked, this, [this] { goTo(std::max(0, step_ - 1)); });
    connect(skip_, &QPushButton::clicked, this, &OnboardingScreen::finish);
    connect(next_, &QPushButton::clicked, this, [this] {
        if (step_ < kLastStep)
            goTo(step_ + 1);
        else
            finish();
    });
    // The stack already shows page 0, so fadeTo() returns at once; the call is needed for the
    // dots, the button visibility and the label. Nobody outside can be connected yet to hear this
    // first stepChanged.
    goTo(0);
}

// Brings everything that depends on the step in line with it: on step 0 "Back" is hidden, on step
// 4 "Skip" is hidden and "Next" changes its label. The number is not checked here, so callers keep
// it between 0 and kLastStep. step_ is set first, so a listener to stepChanged that reads step()
// gets the new value.
void OnboardingScreen::goTo(int step)
{
    step_ = step;
    steps_->fadeTo(step);
    dots_->setCurrent(step);
    back_->setVisible(step > 0);
    skip_->setVisible(step < kLastStep);
    next_->setLabel(appText(step == kLastStep ? AppText::getStarted : AppText::next));
    // Space moves on as well as a click.
    next_->setFocus(Qt::OtherFocusReason);
    emit stepChanged(step);
}

void OnboardingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Neither asks the user anything here, so both are looked up as soon as the flow is on the screen;
    // not before, so a window that is never drawn asks the desktop nothing.
    if (!std::exchange(permissionsChecked_, true)) {
        microphone_->check();
        accessibility_->check();
    }
    // The keyboard goes to the flow as soon as it is on the screen.
    next_->setFocus(Qt::OtherFocusReason);
}

void OnboardingScreen::finish()
{
    // The flag is set before the signal goes out, so a listener that leads back here finds it set
    // and no second signal follows.
    if (std::exchange(finished_, true))
        return;
    emit finished();
}

} // namespace orvane
