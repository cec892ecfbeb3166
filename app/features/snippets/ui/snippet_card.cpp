/*
 * Lays a snippet out as a column, the trigger above the start of its content, and hands that
 * column to the base card together with a delete label that names the trigger.
 */
#include "features/snippets/ui/snippet_card.h"

#include "ui/controls/elided_text_label.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kContentLines = 2;

// The widget comes back without a parent, so the caller has to hand it to an owner.
QWidget *snippetTexts(const Snippet &snippet)
{
    auto *texts = new QWidget;
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *trigger = new TextLabel(snippet.trigger, TextStyle::labelLarge);
    trigger->setWordWrap(true);
    column->addWidget(trigger);
    column->addWidget(new ElidedTextLabel(snippet.content, kContentLines, TextStyle::bodySmall,
                                          AppTheme::onSurface, AppTheme::secondaryTextOpacity));
    return texts;
}

} // namespace

SnippetCard::SnippetCard(const Snippet &snippet, QWidget *parent)
    : RemovableCard(snippetTexts(snippet), AppLocalizations::of().deleteSnippetNamed(snippet.trigger), parent)
{
    setTappable(snippet.trigger);
}

} // namespace orvane
