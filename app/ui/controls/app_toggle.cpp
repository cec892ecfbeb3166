/*
 * Builds a settings row from two stacked labels and a switch, and keeps no value of its own: the
 * switch holds it, and the getter and setters pass straight through. A click on the switch goes
 * out again as `changed`.
 */
#include "ui/controls/app_toggle.h"

#include "ui/controls/app_switch.h"
#include "ui/controls/text_label.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

AppToggle::AppToggle(const QString &title, const QString &description, QWidget *parent)
    : QWidget(parent)
    , switch_(new AppSwitch)
{
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLabel(title, TextStyle::bodyLarge));
    auto *descriptionLabel = new TextLabel(description, TextStyle::bodySmall, AppTheme::onSurface,
                                           AppTheme::secondaryTextOpacity);
    descriptionLabel->setWordWrap(true);
    texts->addWidget(descriptionLabel);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->addLayout(texts, 1);
    row->addWidget(switch_, 0, Qt::AlignVCenter);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    switch_->setAccessibleName(title);
    switch_->setAccessibleDescription(description);
    // Bound to the click because Qt buttons emit `clicked` for the user's action and not for
    // `setChecked`; a connection to the checked state would make `setValue` report a change too.
    connect(switch_, &AppSwitch::clicked, this, &AppToggle::changed);
}

bool AppToggle::value() const
{
    return switch_->isChecked();
}

void AppToggle::setValue(bool value)
{
    switch_->setChecked(value);
}

void AppToggle::setToggleEnabled(bool enabled)
{
    switch_->setEnabled(enabled);
}

} // namespace orvane
