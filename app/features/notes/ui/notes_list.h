#pragma once

#include "features/notes/data/note.h"
#include "ui/controls/card_list.h"

#include <QList>

#include <functional>
#include <optional>

namespace orvane {

class NoteListCard;

// The notes, one card each in list order, the active one marked. Cards are kept and updated in place, so
// a keystroke in the editor (which changes the active note's title and age) touches one card.
class NotesList final : public CardList
{
    Q_OBJECT

public:
    using Now = std::function<QDateTime()>;

    explicit NotesList(Now now, QWidget *parent = nullptr);

    void setNotes(const QList<Note> &notes, const std::optional<QString> &activeId);
    // Shows the ages again, as of now.
    void refreshTimes();

signals:
    void selected(const QString &id);
    void deleteRequested(const QString &id);

private:
    Now now_;
    QList<Note> notes_;
    std::optional<QString> activeId_;
    QList<NoteListCard *> cards_;
};

} // namespace orvane
