/*
 * Shows one note in a text field and carries edits both ways between that field and the notes
 * notifier. Typing goes from textChanged through onUserChangedText to the notifier; a version from
 * the store arrives through showNote. _syncedContent tells an echo of the editor's own text from a
 * real change, and _applyingUpdate silences the handlers while the editor itself writes. The
 * record button drives the transcription session, and the save buttons move between two rows as
 * the width changes.
 */
#include "features/notes/ui/note_editor.h"

#include "core/utils/detach.h"
#include "features/notes/state/notes_notifier.h"
#include "features/transcription/state/transcription_notifier.h"
#include "features/transcription/ui/record_button.h"
#include "ui/controls/app_button.h"
#include "ui/controls/plain_text_editor.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>
#include <QTextCursor>
#include <QVBoxLayout>

namespace orvane {

// The child widgets are created without a parent; the layouts installed on this editor hand them
// over to it.
NoteEditor::NoteEditor(std::shared_ptr<NotesNotifier> notes, std::shared_ptr<TranscriptionNotifier> session,
                       std::shared_ptr<AppLogger> logger, QWidget *parent)
    : QWidget(parent)
    , notes_(std::move(notes))
    , session_(std::move(session))
    , logger_(std::move(logger))
    , record_(new AppButton(
          {.label = appText(AppText::startRecording), .icon = AppIcon::mic, .size = AppButtonSize::small}))
    , created_(
          new TextLabel(QString(), TextStyle::bodySmall, AppTheme::onSurface, AppTheme::secondaryTextOpacity))
    , saveButtons_(new QWidget)
    , controlsRow_(new QHBoxLayout)
    , saveRow_(new QHBoxLayout)
    , _controller(new PlainTextEditor)
{
    auto *saveTxt = new AppButton({.label = appText(AppText::saveAsTxt),
                                   .variant = AppButtonVariant::secondary,
                                   .size = AppButtonSize::small});
    auto *saveMd = new AppButton({.label = appText(AppText::saveAsMd),
                                  .variant = AppButtonVariant::secondary,
                                  .size = AppButtonSize::small});
    auto *saveLayout = new QHBoxLayout(saveButtons_);
    saveLayout->setContentsMargins(0, 0, 0, 0);
    saveLayout->addWidget(saveTxt);
    saveLayout->addWidget(saveMd);

    controlsRow_->setSpacing(12);
    controlsRow_->addWidget(record_);
    controlsRow_->addWidget(created_);
    // The save buttons are appended after this stretch when they share the row, which pushes them
    // to the right edge.
    controlsRow_->addStretch(1);
    saveRow_->addStretch(1);

    _controller->setPlaceholderText(appText(AppText::startDictatingToCreateANote));
    _controller->setFont(AppTypography::font(TextStyle::bodyLarge));
    _controller->setAccessibleName(appText(AppText::quickNote));
    _controller->setFrameShape(QFrame::NoFrame);
    _controller->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; border-radius: %2px;"
                                              " padding: 8px; }")
                                   .arg(AppTheme::css(AppTheme::fieldFill))
                                   .arg(AppTheme::controlRadius));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addLayout(controlsRow_);
    column->addLayout(saveRow_);
    column->addWidget(_controller, 1);
    // Needs both rows in place, since it puts saveButtons_ into one of them for the first time.
    placeSaveButtons();

    // What a click does is decided when it happens, from the status last given to
    // setSessionStatus.
    connect(record_, &QPushButton::clicked, this, [this] {
        if (status_ == AppStatus::recording)
            detach(session_->stopRecording(), logger_, QStringLiteral("stop the note's dictation"));
        else
            detach(session_->startRecording(DictationMode::quickNote), logger_,
                   QStringLiteral("dictate into the note"));
    });
    connect(saveTxt, &QPushButton::clicked, this, [this] { notes_->saveNote(false); });
    connect(saveMd, &QPushButton::clicked, this, [this] { notes_->saveNote(true); });
    // Any change of the text or the selection counts as the user's, unless the editor made it; the
    // text's own handler then hands a changed text to the store.
    connect(_controller, &QPlainTextEdit::textChanged, this, &NoteEditor::_onUserEdit);
    connect(_controller, &QPlainTextEdit::cursorPositionChanged, this, &NoteEditor::_onUserEdit);
    // Connected after _onUserEdit on the same signal, and Qt calls slots in the order of
    // connection. The flag is thus set first and cleared here once the text is handed over; the
    // other way round it would stay set after each keystroke.
    connect(_controller, &QPlainTextEdit::textChanged, this, &NoteEditor::onUserChangedText);
}

QString NoteEditor::creationTime(const Clock::WallTime &createdAt)
{
    // 9 March 2024, five past seven in the morning, reads "3/9/2024 7:05".
    return toDateTime(createdAt).toString(QStringLiteral("M/d/yyyy H:mm"));
}

void NoteEditor::setSessionStatus(AppStatus status)
{
    status_ = status;
    record_->setLabel(recordActionText(status));
    record_->setIcon(status == AppStatus::recording ? AppIcon::stop : AppIcon::mic);
    // While processing, the button is disabled, so a click can neither start nor stop a recording.
    record_->setEnabled(status != AppStatus::processing);
}

void NoteEditor::showNote(const Note &note)
{
    created_->setText(creationTime(note.createdAt));
    if (note.id != _noteId) {
        // setPlainText emits textChanged. Without the flag, opening a note would count as typing
        // and could send its text back as an edit with a new change time.
        _applyingUpdate = true;
        // This also clears the undo history, so undo cannot bring the previous note's text into
        // this one.
        _controller->setPlainText(note.content);
        _applyingUpdate = false;
        _syncedContent = note.content;
        _noteId = note.id;
        _userEdited = false;
        return;
    }
    // Catches the echo of the user's own typing: onUserChangedText has already stored that text in
    // _syncedContent, so the field and the caret stay as they are.
    if (note.content == _syncedContent)
        return;
    // The user's edit in progress wins over the store's version.
    if (_userEdited && _controller->toPlainText() != _syncedContent)
        return;
    _applyingUpdate = true;
    replaceText(note.content);
    // Brings a dictated addition into view at the end of the note; this gives up the caret
    // position the user had.
    _controller->moveCursor(QTextCursor::End);
    _controller->ensureCursorVisible();
    _applyingUpdate = false;
    _syncedContent = note.content;
    _userEdited = false;
}

void NoteEditor::replaceText(const QString &content)
{
    // With "abc" shown and "abc\ndef" arriving, only "\ndef" is inserted at the end. A content
    // that does not begin with the shown text replaces the whole field.
    const QString shown = _controller->toPlainText();
    if (!content.startsWith(shown)) {
        _controller->setPlainText(content);
        return;
    }
    // A dictated addition: only the new tail is laid out, however long the note already is.
    QTextCursor end(_controller->document());
    end.movePosition(QTextCursor::End);
    end.insertText(content.mid(shown.size()));
}

// Moving the caret alone also sets the flag. That is why showNote compares the text as well before
// it lets the user's version win.
void NoteEditor::_onUserEdit()
{
    if (!_applyingUpdate)
        _userEdited = true;
}

void NoteEditor::onUserChangedText()
{
    if (_applyingUpdate)
        return;
    const QString text = _controller->toPlainText();
    // textChanged can also fire when only the formatting changed; equal text must not count as an
    // edit.
    if (text == _syncedContent)
        return;
    // Set before the notifier is called, because its new state can come back through showNote,
    // which must recognise the text as known.
    _syncedContent = text;
    _userEdited = false;
    notes_->updateActiveNoteContent(text);
}

void NoteEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSaveButtons();
}

void NoteEditor::placeSaveButtons()
{
    // A width of exactly 600 still gives one row.
    const bool oneRow = width() >= kOneRowWidth;
    QHBoxLayout *wanted = oneRow ? controlsRow_ : saveRow_;
    // indexOf is -1 when the row lacks the buttons, so a resize that does not cross the limit
    // changes nothing. On the first call neither row holds them, and removing an absent widget has
    // no effect.
    if (wanted->indexOf(saveButtons_) >= 0)
        return;
    (oneRow ? saveRow_ : controlsRow_)->removeWidget(saveButtons_);
    wanted->addWidget(saveButtons_);
}

} // namespace orvane
