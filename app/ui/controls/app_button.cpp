/*
 * Draws one button in several variants and swaps its content for a centred spinner while it is
 * loading. Text, icon and spinner colour are all set in applyContent from options_, destructive_
 * and loading_, so each setter changes its field first and then calls it. The enabled state a
 * screen asked for is kept apart in enabledBeforeLoading_, because loading disables the button
 * itself.
 */
#include "ui/controls/app_button.h"

#include "ui/controls/spinner.h"
#include "ui/theme/app_theme.h"

#include <QEvent>
#include <QStyle>

namespace orvane {

namespace {

// Sizes in pixels.
struct SizeSpec
{
    int minimumHeight;
    int iconSize;
    int spinnerSize;
};

SizeSpec sizeSpec(AppButtonSize size)
{
    switch (size) {
    case AppButtonSize::small: return {32, 16, 14};
    case AppButtonSize::medium: return {48, 18, 18};
    }
    // A new AppButtonSize needs its own case above: reaching this point is undefined behaviour.
    Q_UNREACHABLE();
    return {48, 18, 18};
}

QString variantName(AppButtonVariant variant)
{
    switch (variant) {
    case AppButtonVariant::primary: return QStringLiteral("primary");
    case AppButtonVariant::secondary: return QStringLiteral("secondary");
    case AppButtonVariant::text: return QStringLiteral("text");
    case AppButtonVariant::icon: return QStringLiteral("icon");
    }
    Q_UNREACHABLE();
    return {};
}

constexpr qreal kSpinnerStroke = 2;

} // namespace

AppButton::AppButton(Options options, QWidget *parent)
    : QPushButton(parent)
    , options_(std::move(options))
{
    const SizeSpec spec = sizeSpec(options_.size);
    setProperty("variant", variantName(options_.variant));
    setProperty("buttonSize",
                options_.size == AppButtonSize::small ? QStringLiteral("small") : QStringLiteral("medium"));
    setCursor(Qt::PointingHandCursor);
    setIconSize({spec.iconSize, spec.iconSize});
    const bool iconOnly = options_.variant == AppButtonVariant::icon;
    // An icon-only button is sized from its icon, 16 + 12 = 28 or 18 + 12 = 30 pixels, and ignores
    // fullWidth.
    setMinimumHeight(iconOnly ? spec.iconSize + 12 : spec.minimumHeight);
    if (options_.fullWidth && !iconOnly)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    const QString name = options_.accessibleName.isEmpty() ? options_.label : options_.accessibleName;
    setAccessibleName(name);
    if (iconOnly || options_.label.isEmpty())
        setToolTip(name);
    // Must exist before applyContent, which sets its colour.
    spinner_ = new Spinner(spec.spinnerSize, kSpinnerStroke, contentColour(), this);
    spinner_->hide();
    applyContent();
}

void AppButton::setLoading(bool loading)
{
    // A repeated setLoading(true) must stop here, or it would record the disabled state made by
    // the first call as the one to restore.
    if (loading == loading_)
        return;
    if (loading) {
        // The width held below comes from the size hint while the button is hidden, since its
        // layout may not have given it a real width yet.
        enabledBeforeLoading_ = isEnabled();
        // Keep the button's size while its content is replaced by the smaller spinner.
        setMinimumWidth(isVisible() ? width() : sizeHint().width());
    }
    // Set before setEnabled, whose change event reads it: with the old value, changeEvent would
    // overwrite the remembered state with "disabled".
    loading_ = loading;
    applyContent();
    setEnabled(loading ? false : enabledBeforeLoading_);
    if (!loading)
        setMinimumWidth(0);
    spinner_->setVisible(loading);
    placeSpinner();
}

void AppButton::setDestructive(bool destructive)
{
    destructive_ = destructive;
    setProperty("tone", destructive ? QStringLiteral("destructive") : QString());
    // A style sheet does not re-evaluate its property selectors when a property changes; polishing
    // again makes the new tone take effect.
    style()->unpolish(this);
    style()->polish(this);
    applyContent();
}

void AppButton::setLabel(const QString &label)
{
    // While loading, the new label is just stored; it appears when loading ends and applyContent
    // runs again.
    options_.label = label;
    setAccessibleName(label);
    applyContent();
}

void AppButton::setIcon(AppIcon icon)
{
    options_.icon = icon;
    applyContent();
}

void AppButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (!loading_) {
        enabledBeforeLoading_ = isEnabled();
    } else if (isEnabled()) {
        // Enabled by its screen while loading: remembered for afterwards, still no presses now.
        enabledBeforeLoading_ = true;
        // This sends a second EnabledChange, which finds the button loading and disabled and does
        // nothing, so the recursion ends there.
        setEnabled(false);
    }
}

void AppButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // The spinner is in no layout, so it has to be centred again after each resize.
    placeSpinner();
}

QColor AppButton::contentColour() const
{
    // Tested first, so the destructive colour wins over that of the variant.
    if (destructive_)
        return QColor::fromRgba(AppTheme::onError);
    if (options_.variant == AppButtonVariant::primary)
        return QColor::fromRgba(AppTheme::onPrimary);
    if (options_.variant == AppButtonVariant::icon)
        return QColor::fromRgba(AppTheme::onSurface);
    return QColor::fromRgba(AppTheme::primary);
}

void AppButton::applyContent()
{
    spinner_->setColour(contentColour());
    if (loading_) {
        setText({});
        QPushButton::setIcon({});
        return;
    }
    const bool iconOnly = options_.variant == AppButtonVariant::icon;
    setText(iconOnly ? QString() : options_.label);
    // The icon is made in the current content colour, so a change of tone needs a new one.
    if (options_.icon)
        QPushButton::setIcon(AppIcons::icon(*options_.icon, contentColour(), iconSize().width()));
    else
        QPushButton::setIcon({});
}

void AppButton::placeSpinner()
{
    // A spinner 18 pixels wide in a button of 120 is placed at x = (120 - 18) / 2 = 51.
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

} // namespace orvane
