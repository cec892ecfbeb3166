#pragma once

#include <QWidget>

namespace orvane {

class AppButton;
class CrossFadeStack;
class PermissionStep;
class ProgressDots;
class ProviderContainer;

// The first-start flow in five steps: welcome, microphone, pasting into other apps, the hotkey, done.
// "Back", "Skip" and "Next" ("Get Started" on the last step) move through it; a missing permission never
// holds it up. Skipping or finishing reports `finished` once; storing that the flow is done is the
// caller's part.
class OnboardingScreen final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int step READ step NOTIFY stepChanged)

public:
    static constexpr int kStepCount = 5;

    explicit OnboardingScreen(ProviderContainer &container, QWidget *parent = nullptr);

    int step() const { return step_; }

signals:
    void stepChanged(int step);
    void finished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void goTo(int step);
    void finish();

    int step_ = 0;
    bool finished_ = false;
    bool permissionsChecked_ = false;
    ProgressDots *dots_;
    PermissionStep *microphone_;
    PermissionStep *accessibility_;
    CrossFadeStack *steps_;
    AppButton *back_;
    AppButton *skip_;
    AppButton *next_;
};

} // namespace orvane
