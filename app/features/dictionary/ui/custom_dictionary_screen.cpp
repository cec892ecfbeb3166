/*
 * Lets the user add and remove dictionary terms and shows the list as cards. Typed text is checked
 * here first, then passed to the notifier; the screen redraws only when the notifier reports
 * different terms. The field, the count and the cards are all derived from that state, so an edit
 * made elsewhere shows up as well.
 */
#include "features/dictionary/ui/custom_dictionary_screen.h"

#include "features/dictionary/state/dictionary_providers.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_snackbar.h"
#include "ui/controls/app_text_field.h"
#include "ui/controls/removable_card.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"
#include "ui/l10n/entry_problem_text.h"

#include <QHBoxLayout>

namespace orvane {

namespace {

// Tighter than a content card: a term is one short line.
constexpr int kTermPadding = 10;

} // namespace

CustomDictionaryScreen::CustomDictionaryScreen(ProviderContainer &container, QWidget *parent)
    : LimitedListPage({.title = appText(AppText::customDictionary),
                       .info = appText(AppText::customDictionaryDescription),
                       .empty = {.icon = AppIcon::book,
                                 .title = appText(AppText::noCustomTermsYet),
                                 .message = appText(AppText::noCustomTermsMessage)}},
                      parent)
    , dictionary_(container.read(dictionaryProvider))
    , field_(new AppTextField({.hint = appText(AppText::addTermHint)}))
    , add_(
          new AppButton({.label = appText(AppText::add), .icon = AppIcon::add, .size = AppButtonSize::small}))
{
    auto *input = new QHBoxLayout;
    input->setSpacing(8);
    input->addWidget(field_, 1);
    // As tall as the editor beside it, and level with it when a message shows under the field.
    field_->editor()->ensurePolished();
    // Read only after the polish above, since a style can change the font and padding that the
    // size hint is computed from.
    add_->setFixedHeight(field_->editor()->sizeHint().height());
    input->addWidget(add_, 0, Qt::AlignTop);
    setControls(input);

    connect(add_, &QPushButton::clicked, this, &CustomDictionaryScreen::addTypedTerm);
    connect(field_, &AppTextField::submitted, this, &CustomDictionaryScreen::addTypedTerm);
    dictionary_->onStateChanged(this, [this](const DictionaryState &previous, const DictionaryState &next) {
        // Changes to the loading flag or the error alone leave the cards untouched, which avoids
        // rebuilding the whole list for them.
        if (previous.terms != next.terms)
            showState(next);
        // The error stays in the state once set, so it is compared with the previous one;
        // otherwise every later edit would show the message again.
        if (next.error && next.error != previous.error)
            AppSnackbar::show(
                this, {.message = appText(AppText::dictionaryNotSaved), .type = AppSnackbarType::error});
    });
    // The notifier loads its terms while it is constructed, before this screen could subscribe, so
    // they are drawn once by hand.
    showState(dictionary_->state());
}

void CustomDictionaryScreen::addTypedTerm()
{
    const QString term = field_->text().trimmed();
    if (term.isEmpty())
        return;
    // A term that could never be kept stays in the field with the reason, so it can be mended.
    const QString problem = entryProblemText(DictionaryState::kTermRule, term);
    // Called with an empty text too, so the reason given for an earlier attempt does not remain
    // beside a valid term.
    field_->showError(problem);
    if (!problem.isEmpty())
        return;
    // A refused term (already listed) needs no message: the list already shows it.
    dictionary_->addTerm(term);
    field_->setText(QString());
}

void CustomDictionaryScreen::showState(const DictionaryState &state)
{
    showCount(AppLocalizations::of().dictionaryTermCount(static_cast<int>(state.terms.size()),
                                                         static_cast<int>(DictionaryState::kMaxTerms)),
              state.isAtLimit());
    // At 100 terms both ways of adding are closed. Removing one changes the terms, which leads
    // back here with 99 and opens them again.
    field_->setFieldEnabled(!state.isAtLimit());
    add_->setEnabled(!state.isAtLimit());

    QList<QWidget *> cards;
    for (const QString &term : state.terms) {
        auto *text = new TextLabel(term, TextStyle::bodyMedium);
        text->setWordWrap(true);
        auto *card = new RemovableCard(text, AppLocalizations::of().removeTerm(term));
        card->setPadding(kTermPadding);
        // The term is captured by value: the loop variable refers into a state list that the
        // removal itself replaces.
        connect(card, &RemovableCard::removeRequested, this, [this, term] { dictionary_->removeTerm(term); });
        cards << card;
    }
    // Hands over a complete new set of cards in the order the terms were added; none is reused
    // from the previous state.
    showCards(cards);
}

} // namespace orvane
