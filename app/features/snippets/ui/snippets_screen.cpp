/*
 * Draws the snippets state as a page of cards and turns clicks into dialogs. A click starts
 * askToSave or askToDelete as a detached coroutine, which calls the notifier; the resulting change
 * of state comes back to the listener set up in the constructor, and showState rebuilds the page
 * from it. The dialogs therefore leave the cards alone.
 */
#include "features/snippets/ui/snippets_screen.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/snippets/state/snippets_providers.h"
#include "features/snippets/ui/snippet_card.h"
#include "features/snippets/ui/snippet_form.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_dialog.h"
#include "ui/controls/app_snackbar.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QPointer>

namespace orvane {

namespace {

constexpr int kDialogWidth = 400;

} // namespace

SnippetsScreen::SnippetsScreen(ProviderContainer &container, QWidget *parent)
    : LimitedListPage({.title = appText(AppText::snippets),
                       .info = appText(AppText::snippetsInfo),
                       .empty = {.icon = AppIcon::snippet,
                                 .title = appText(AppText::noSnippetsYet),
                                 .message = appText(AppText::noSnippetsMessage)}},
                      parent)
    , snippets_(container.read(snippetsProvider))
    , logger_(container.read(loggerProvider))
    , add_(new AppButton({.label = appText(AppText::addSnippet), .icon = AppIcon::add}))
{
    auto *controls = new QHBoxLayout;
    controls->addWidget(add_);
    controls->addStretch(1);
    setControls(controls);

    connect(add_, &QPushButton::clicked, this,
            [this] { detach(askToSave(std::nullopt), logger_, QStringLiteral("ask for a new snippet")); });
    snippets_->onStateChanged(this, [this](const SnippetsState &previous, const SnippetsState &next) {
        // A change that touches only the error leaves the cards as they are.
        if (previous.snippets != next.snippets)
            showState(next);
        // An error equal to the one in the previous state is not announced again, so other changes
        // made while it stands do not repeat the message.
        if (next.error && next.error != previous.error)
            AppSnackbar::show(
                this, {.message = appText(AppText::snippetsNotSaved), .type = AppSnackbarType::error});
    });
    showState(snippets_->state());
}

void SnippetsScreen::showState(const SnippetsState &state)
{
    showCount(AppLocalizations::of().snippetCount(static_cast<int>(state.snippets.size()),
                                                  static_cast<int>(SnippetsState::kMaxSnippets)),
              state.isAtLimit());
    // Set on each redraw, so the button comes back once the state is no longer at its limit.
    add_->setEnabled(!state.isAtLimit());

    QList<QWidget *> cards;
    for (const Snippet &snippet : state.snippets) {
        auto *card = new SnippetCard(snippet);
        // The handlers hold their own copy of the snippet, since the loop variable refers into a
        // state that may be replaced before the click.
        connect(card, &SnippetCard::tapped, this, [this, snippet] {
            detach(askToSave(snippet), logger_, QStringLiteral("ask to edit a snippet"));
        });
        connect(card, &SnippetCard::removeRequested, this, [this, snippet] {
            detach(askToDelete(snippet), logger_, QStringLiteral("ask to delete a snippet"));
        });
        cards << card;
    }
    showCards(cards);
}

// The id alone decides between adding and updating: a new snippet has an empty one. The save
// callback holds the notifier rather than the screen, and its result tells the dialog whether the
// input was taken.
QCoro::Task<> SnippetsScreen::askToSave(std::optional<Snippet> snippet)
{
    auto *form = snippet ? new SnippetForm(snippet->trigger, snippet->content) : new SnippetForm({}, {});
    // Refused input leaves the dialog open with what was typed: a text that could never be kept says
    // why under its field; an empty field or a trigger already used is plain to see.
    const auto save = [notifier = snippets_, form, id = snippet ? snippet->id : QString()] {
        if (!form->checkFields())
            return false;
        return id.isEmpty() ? notifier->addSnippet(form->trigger(), form->content())
                            : notifier->updateSnippet(id, form->trigger(), form->content());
    };
    AppDialog::Options options{.title = appText(snippet ? AppText::editSnippet : AppText::addSnippet),
                               .type = AppDialogType::confirmation,
                               .content = form,
                               .confirmLabel = appText(AppText::save),
                               .acceptWhen = save,
                               .width = kDialogWidth};
    // Nothing follows this await: the saving was done in the callback, so the answer is dropped.
    co_await AppDialog::show(this, std::move(options));
}

QCoro::Task<> SnippetsScreen::askToDelete(Snippet snippet)
{
    // The screen can be destroyed while the dialog waits for its answer, so it is watched and
    // tested before a member is used again.
    const QPointer<SnippetsScreen> self(this);
    AppDialog::Options options{.title = appText(AppText::deleteSnippet),
                               .type = AppDialogType::destructive,
                               .message = AppLocalizations::of().snippetDeleteConfirm(snippet.trigger),
                               .confirmLabel = appText(AppText::delete_)};
    const std::optional<bool> confirmed = co_await AppDialog::show(this, std::move(options));
    // An absent answer counts as a no, just like false.
    if (!self || confirmed != true)
        co_return;
    snippets_->removeSnippet(snippet.id);
}

} // namespace orvane
