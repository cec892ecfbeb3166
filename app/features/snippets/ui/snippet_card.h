#pragma once

#include "core/models/snippet.h"
#include "ui/controls/removable_card.h"

namespace orvane {

// One snippet in the list: its trigger, the start of its content (two lines at most) and a close icon.
// Clicking the card (`tapped`) asks to edit the snippet, the icon (`removeRequested`) to delete it.
class SnippetCard final : public RemovableCard
{
    Q_OBJECT

public:
    explicit SnippetCard(const Snippet &snippet, QWidget *parent = nullptr);
};

} // namespace orvane
