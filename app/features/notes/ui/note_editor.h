#pragma once

#include "core/models/app_status.h"
#include "features/notes/data/note.h"

#include <QWidget>

#include <memory>

class QHBoxLayout;

namespace orvane {

class AppButton;
class AppLogger;
class NotesNotifier;
class PlainTextEditor;
class TextLabel;
class TranscriptionNotifier;

// The active note, editable, with a record button that dictates into it (quick-note mode), its creation
// time and its export as .txt or .md. Typed text goes to the notes store on every change (which writes
// it to disk once typing pauses); a new version from the store (a dictated addition) replaces the shown
// text unless the user has an edit the store has not seen, which wins. From 600 wide the controls share
// one row, narrower the save buttons go below.
class NoteEditor final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOneRowWidth = 600;
    // Room for the record button and the creation time side by side.
    static constexpr int kMinimumWidth = 300;

    NoteEditor(std::shared_ptr<NotesNotifier> notes, std::shared_ptr<TranscriptionNotifier> session,
               std::shared_ptr<AppLogger> logger, QWidget *parent = nullptr);

    // A version of the active note from the store: the same note again or another one.
    void showNote(const Note &note);
    void setSessionStatus(AppStatus status);

    // The creation time as the editor shows it: month/day/year hour:minute, only the minute padded.
    static QString creationTime(const Clock::WallTime &createdAt);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _onUserEdit();
    void onUserChangedText();
    void replaceText(const QString &content);
    void placeSaveButtons();

    std::shared_ptr<NotesNotifier> notes_;
    std::shared_ptr<TranscriptionNotifier> session_;
    std::shared_ptr<AppLogger> logger_;
    AppStatus status_ = AppStatus::idle;

    AppButton *record_;
    TextLabel *created_;
    QWidget *saveButtons_;
    QHBoxLayout *controlsRow_;
    QHBoxLayout *saveRow_;
    PlainTextEditor *_controller;

    QString _noteId;
    // The content last known to match the store.
    QString _syncedContent;
    // The user changed the text or the selection since the store last saw the text.
    bool _userEdited = false;
    // The editor itself is replacing the text, which is no user edit.
    bool _applyingUpdate = false;
};

} // namespace orvane
