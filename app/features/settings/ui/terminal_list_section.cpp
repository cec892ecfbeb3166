/*
 * Shows the terminal classes held by a shared notifier and passes the user's additions and
 * removals on to it. The widget never edits its rows directly: a change goes to the notifier,
 * whose state change rebuilds them. The text field and the message line live outside the rows, so
 * a rebuild leaves them alone.
 */
#include "features/settings/ui/terminal_list_section.h"

#include "features/settings/state/terminal_classes_providers.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_text_field.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kSpacing = 8;

} // namespace

TerminalListSection::TerminalListSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , notifier_(container.read(terminalClassesProvider))
{
    const AppLocalizations &texts = AppLocalizations::of();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    layout->addWidget(new TextLabel(texts.text(AppText::terminals), TextStyle::labelLarge));
    auto *description = new TextLabel(texts.text(AppText::terminalsDescription), TextStyle::bodySmall,
                                      AppTheme::onSurface, AppTheme::secondaryTextOpacity);
    description->setWordWrap(true);
    layout->addWidget(description);

    auto *entry = new QHBoxLayout;
    entry->setSpacing(kSpacing);
    field_ = new AppTextField({.hint = texts.text(AppText::terminalClassHint)});
    auto *add = new AppButton({.label = texts.text(AppText::addTerminalClass),
                               .icon = AppIcon::add,
                               .variant = AppButtonVariant::secondary,
                               .size = AppButtonSize::small});
    entry->addWidget(field_, 1);
    entry->addWidget(add);
    layout->addLayout(entry);

    message_ = new TextLabel(QString(), TextStyle::bodySmall, AppTheme::error);
    message_->setWordWrap(true);
    message_->hide();
    layout->addWidget(message_);

    // The rows get a layout of their own so that showClasses can empty it without touching the
    // heading, the field or the message above.
    rows_ = new QVBoxLayout;
    rows_->setSpacing(0);
    layout->addLayout(rows_);

    connect(add, &QPushButton::clicked, this, &TerminalListSection::addTypedClass);
    connect(field_, &AppTextField::submitted, this, &TerminalListSection::addTypedClass);
    // A message is about the text that was refused, so it goes away as soon as that text is
    // edited.
    connect(field_, &AppTextField::textChanged, this, [this] { showMessage(QString()); });
    notifier_->onStateChanged(this, [this](const auto &previous, const auto &next) {
        // Rows are rebuilt only when the list itself differs; a change of the error alone keeps
        // the existing widgets.
        if (previous.classes != next.classes)
            showClasses();
        // Comparing with the previous state keeps an error that merely stays in the state from
        // being announced again at each later change.
        if (next.error && next.error != previous.error)
            showMessage(appText(AppText::terminalClassesNotSaved));
    });
    // The listener above handles changes, so the classes already in the state need this first call
    // to appear.
    showClasses();
}

void TerminalListSection::addTypedClass()
{
    using Outcome = TerminalClassesNotifier::AddOutcome;
    const AppLocalizations &texts = AppLocalizations::of();
    // The notifier decides whether the text is accepted. Only an accepted class empties the field;
    // each refusal leaves the typed text there to be corrected and names its reason.
    switch (notifier_->add(field_->text())) {
    case Outcome::added:
        field_->setText(QString());
        showMessage(QString());
        return;
    case Outcome::empty: showMessage(texts.text(AppText::terminalClassEmpty)); return;
    case Outcome::alreadyListed: showMessage(texts.text(AppText::terminalClassAlreadyListed)); return;
    case Outcome::tooLong:
        showMessage(texts.terminalClassTooLong(TerminalClassesState::kMaxClassLength));
        return;
    case Outcome::full: showMessage(texts.terminalClassesFull(TerminalClassesState::kMaxClasses)); return;
    }
}

void TerminalListSection::showClasses()
{
    // takeAt returns null once the layout is empty, which ends the loop. A layout item does not
    // own its widget, so both are deleted; deleting the row widget also deletes its label, button
    // and inner layout.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString &windowClass : notifier_->state().classes) {
        auto *row = new QWidget;
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(new TextLabel(windowClass, TextStyle::bodyMedium), 1);
        // Each button's handler holds its own copy of the class name, not a row index, so it stays
        // valid after the rows are rebuilt.
        auto *remove
            = new AppButton({.icon = AppIcon::close,
                             .variant = AppButtonVariant::icon,
                             .size = AppButtonSize::small,
                             .accessibleName = AppLocalizations::of().removeTerminalClass(windowClass)});
        // Queued: the click must not delete its own button while the button is still delivering it.
        connect(
            remove, &QPushButton::clicked, this, [this, windowClass] { notifier_->remove(windowClass); },
            Qt::QueuedConnection);
        rowLayout->addWidget(remove);
        rows_->addWidget(row);
    }
}

void TerminalListSection::showMessage(const QString &message)
{
    message_->setText(message);
    // An empty message hides the label, so it takes no room in the layout.
    message_->setVisible(!message.isEmpty());
}

} // namespace orvane
