#pragma once

#include "features/notes/data/note.h"

#include <QDateTime>
#include <QWidget>

namespace orvane {

class AppButton;
class AppCard;
class ClampedLabel;
class TextLabel;

// One note in the notes list: its title ("Untitled Note" while it has none) on one line and how long
// ago it changed. The active note is outlined in the accent colour, its title semibold, and only it
// offers the delete icon.
class NoteListCard final : public QWidget
{
    Q_OBJECT

public:
    explicit NoteListCard(QWidget *parent = nullptr);

    void setNote(const Note &note, bool active, const QDateTime &now);
    const QString &noteId() const { return noteId_; }

signals:
    void selected(const QString &id);
    void deleteRequested(const QString &id);

private:
    QString noteId_;
    AppCard *card_;
    ClampedLabel *title_;
    TextLabel *time_;
    AppButton *delete_;
};

} // namespace orvane
