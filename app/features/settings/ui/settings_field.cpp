/*
 * Stacks a label, an AppTextField and an error line that starts hidden, so a settings section can
 * treat the three as one widget.
 */
#include "features/settings/ui/settings_field.h"

#include "ui/controls/text_label.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace orvane {

SettingsField::SettingsField(const QString &label, AppTextField::Options options, QWidget *parent)
    : QWidget(parent)
{
    // A caller that gives no accessible name gets the visible label instead. This has to come
    // before options is moved into the field.
    if (options.accessibleName.isEmpty())
        options.accessibleName = label;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new TextLabel(label, TextStyle::labelMedium, AppTheme::onSurface, 0.8));
    field_ = new AppTextField(std::move(options));
    layout->addWidget(field_);
    problem_ = new TextLabel(QString(), TextStyle::bodySmall, AppTheme::error);
    problem_->setWordWrap(true);
    problem_->hide();
    layout->addWidget(problem_);
}

void SettingsField::setHint(const QString &hint)
{
    // Only an editor that is a QLineEdit takes the hint; for another kind the call does nothing.
    if (auto *line = qobject_cast<QLineEdit *>(field_->editor()))
        line->setPlaceholderText(hint);
}

void SettingsField::setProblem(const std::optional<QString> &problem)
{
    problem_->setText(problem.value_or(QString()));
    problem_->setVisible(problem.has_value());
}

} // namespace orvane
