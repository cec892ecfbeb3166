/*
 * Keeps one card per note and matches cards to notes by position. setNotes first brings the number
 * of cards in line, then refills only those whose note or active mark differs from the last call.
 */
#include "features/notes/ui/notes_list.h"

#include "features/notes/ui/note_list_card.h"

namespace orvane {

NotesList::NotesList(Now now, QWidget *parent)
    : CardList(parent)
    , now_(std::move(now))
{
}

void NotesList::setNotes(const QList<Note> &notes, const std::optional<QString> &activeId)
{
    const QDateTime now = now_();
    // New cards are empty here; the loop below fills them, as their index lies beyond the old
    // notes_.
    while (cards_.size() < notes.size()) {
        auto *card = new NoteListCard;
        connect(card, &NoteListCard::selected, this, &NotesList::selected);
        connect(card, &NoteListCard::deleteRequested, this, &NotesList::deleteRequested);
        insertCard(static_cast<int>(cards_.size()), card);
        cards_ << card;
    }
    // Deleting a card also takes it out of its parent widget.
    while (cards_.size() > notes.size())
        delete cards_.takeLast();
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const bool active = notes[i].id == activeId;
        // Compares with the previous call, so notes_ and activeId_ may be replaced only after the
        // loop. A note added at the front shifts every position, and the cards are refilled
        // accordingly.
        const bool unchanged
            = i < notes_.size() && notes_[i] == notes[i] && (notes_[i].id == activeId_) == active;
        if (!unchanged)
            cards_[i]->setNote(notes[i], active, now);
    }
    notes_ = notes;
    activeId_ = activeId;
}

void NotesList::refreshTimes()
{
    const QDateTime now = now_();
    // Indexing cards_ by notes_ holds because setNotes leaves both at the same length.
    for (qsizetype i = 0; i < notes_.size(); ++i)
        cards_[i]->setNote(notes_[i], notes_[i].id == activeId_, now);
}

} // namespace orvane
