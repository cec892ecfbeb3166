/*
 * Shows one permission as either a confirmation row or a button that asks for it. check() and the
 * button both go through run(), which starts a coroutine, shows the button as loading meanwhile
 * and passes the answer to setGranted(). There the picture, row and button change together. The
 * coroutine may outlast the widget, so it reaches it through a QPointer.
 */
#include "features/onboarding/ui/permission_step.h"

#include "core/utils/detach.h"
#include "features/onboarding/ui/onboarding_step_layout.h"
#include "ui/controls/app_button.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kPictureSize = 64;
constexpr int kCheckSize = 20;

} // namespace

PermissionStep::PermissionStep(Options options, std::shared_ptr<AppLogger> logger, QWidget *parent)
    : QWidget(parent)
    , options_(std::move(options))
    , logger_(std::move(logger))
    , picture_(new IconLabel(options_.icon, kPictureSize, AppTheme::primary))
    , grantedRow_(new QWidget)
    , button_(new AppButton({.label = appText(options_.buttonLabel), .icon = options_.buttonIcon}))
{
    QVBoxLayout *below = stepColumn(*this, picture_, options_.headline, options_.text);

    auto *granted = new QHBoxLayout(grantedRow_);
    granted->setContentsMargins(0, 0, 0, 0);
    granted->addStretch(1);
    granted->addWidget(new IconLabel(AppIcon::checkCircle, kCheckSize, AppTheme::success));
    granted->addWidget(
        new TextLabel(appText(options_.grantedLabel), TextStyle::bodyLarge, AppTheme::success));
    granted->addStretch(1);
    below->addWidget(grantedRow_);
    below->addWidget(button_, 0, Qt::AlignHCenter);
    auto *note = new TextLabel(appText(options_.platformNote), TextStyle::bodySmall, AppTheme::onSurface,
                               AppTheme::secondaryTextOpacity);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    below->addWidget(note);

    connect(button_, &QPushButton::clicked, this,
            [this] { run(options_.request, QStringLiteral("ask for a permission")); });
    // granted_ is already false, so this sets the first appearance without emitting a signal.
    setGranted(false);
}

void PermissionStep::check()
{
    run(options_.query, QStringLiteral("check a permission"));
}

void PermissionStep::run(Check check, const QString &what)
{
    button_->setLoading(true);
    // The lambda captures nothing: its parameters live in the coroutine's frame, while captures
    // would be gone with the temporary lambda at the first suspension.
    detach(
        [](QPointer<PermissionStep> self, Check check) -> QCoro::Task<> {
            bool granted = false;
            try {
                granted = co_await check();
            } catch (...) {
                // A failure frees the button for another try and leaves the last known answer in
                // place; the exception is passed on, not swallowed.
                if (self)
                    self->button_->setLoading(false);
                throw;
            }
            // The step can be deleted while the check is suspended, so the pointer is tested again
            // after the wait.
            if (!self)
                co_return;
            self->button_->setLoading(false);
            self->setGranted(granted);
        }(this, std::move(check)),
        logger_, what);
}

void PermissionStep::setGranted(bool granted)
{
    // Compared before granted_ is overwritten. A repeated answer sets the same appearance again
    // but emits nothing, and a real change is announced last, when the widgets already show it.
    const bool changed = granted != granted_;
    granted_ = granted;
    picture_->setIcon(granted ? AppIcon::checkCircle : options_.icon);
    picture_->setColour(granted ? AppTheme::success : AppTheme::primary);
    grantedRow_->setVisible(granted);
    button_->setVisible(!granted);
    if (changed)
        emit grantedChanged(granted);
}

} // namespace orvane
