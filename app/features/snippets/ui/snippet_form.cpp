/*
 * Builds a column of two labelled text fields, fills them with the texts given to the constructor
 * and checks them against the rules of the snippets state. The texts live in the fields alone: the
 * getters read them anew on each call, so a check and the save after it both see what is typed at
 * that moment.
 */
#include "features/snippets/ui/snippet_form.h"

#include "features/snippets/state/snippets_state.h"
#include "ui/controls/app_text_field.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"
#include "ui/l10n/entry_problem_text.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kContentLines = 5;

} // namespace

SnippetForm::SnippetForm(const QString &trigger, const QString &content, QWidget *parent)
    : QWidget(parent)
    , trigger_(new AppTextField({.hint = appText(AppText::triggerPhraseHint),
                                 .autofocus = true,
                                 .accessibleName = appText(AppText::triggerPhrase)}))
    , content_(new AppTextField({.hint = appText(AppText::contentHint),
                                 .maxLines = kContentLines,
                                 .accessibleName = appText(AppText::content)}))
{
    trigger_->setText(trigger);
    content_->setText(content);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new TextLabel(appText(AppText::triggerPhrase), TextStyle::labelLarge));
    column->addWidget(trigger_);
    column->addSpacing(8);
    column->addWidget(new TextLabel(appText(AppText::content), TextStyle::labelLarge));
    column->addWidget(content_);
}

bool SnippetForm::checkFields()
{
    // Both fields are checked before the result is formed, so a problem with the trigger does not
    // hide one with the content. The verdict is then read back from the errors the fields hold.
    trigger_->showError(entryProblemText(SnippetsState::kTriggerRule, trigger()));
    content_->showError(entryProblemText(SnippetsState::kContentRule, content()));
    return trigger_->error().isEmpty() && content_->error().isEmpty();
}

QString SnippetForm::trigger() const
{
    return trigger_->text();
}

QString SnippetForm::content() const
{
    return content_->text();
}

} // namespace orvane
