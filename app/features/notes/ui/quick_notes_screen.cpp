/*
 * Lays out the notes page and connects its parts to the notes notifier and the transcription
 * session. User actions go to the notifier, and its new state comes back through render, which
 * picks the visible page and updates list and editor; the widgets do not update each other
 * directly. Typed text still waiting to be stored is flushed when the page is hidden or destroyed.
 * The list's width follows the page's width within fixed bounds.
 */
#include "features/notes/ui/quick_notes_screen.h"

#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/notes/state/notes_providers.h"
#include "features/notes/ui/note_editor.h"
#include "features/notes/ui/notes_list.h"
#include "features/transcription/state/transcription_providers.h"
#include "features/transcription/ui/note_export_notice.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_empty_state.h"
#include "ui/controls/deletion_confirmation.h"
#include "ui/controls/text_label.h"
#include "ui/controls/while_shown_timer.h"
#include "ui/l10n/app_localizations.h"
#include "ui/navigation/app_page_header.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

constexpr int kSideMargin = 16;

} // namespace

// The editor is built from notes_, session_ and logger_, so these must be declared before editor_
// in the class: members are initialised in the order of declaration.
QuickNotesScreen::QuickNotesScreen(ProviderContainer &container, QWidget *parent)
    : AppPage(parent)
    , notes_(container.read(notesProvider))
    , session_(container.read(transcriptionProvider))
    , logger_(container.read(loggerProvider))
    , body_(new QStackedWidget)
    , empty_(new AppEmptyState({.icon = AppIcon::note,
                                .title = appText(AppText::quickNotes),
                                .message = appText(AppText::quickNotesEmptyMessage),
                                .actionLabel = appText(AppText::newNote),
                                .action = [this] { notes_->createNote(); }}))
    , panes_(new QWidget)
    , list_(new NotesList([clock = container.read(clockProvider)] { return toDateTime(clock->wallNow()); }))
    , rightPane_(new QStackedWidget)
    , noActiveNote_(new TextLabel(appText(AppText::startDictatingToCreateANote), TextStyle::bodyLarge,
                                  AppTheme::onSurface, AppTheme::secondaryTextOpacity))
    , editor_(new NoteEditor(notes_, session_, logger_))
{
    auto *header = new AppPageHeader(appText(AppText::quickNotes));
    connect(header, &AppPageHeader::backRequested, this, &AppPage::closeRequested);
    auto *newNote = new AppButton(
        {.label = appText(AppText::newNote), .icon = AppIcon::add, .size = AppButtonSize::small});
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, kSideMargin, 0);
    top->addWidget(header, 1);
    top->addWidget(newNote, 0, Qt::AlignVCenter);

    noActiveNote_->setAlignment(Qt::AlignCenter);
    noActiveNote_->setWordWrap(true);
    rightPane_->addWidget(noActiveNote_);
    rightPane_->addWidget(editor_);
    // The editor's one-row layout must not hold the window wide: narrower, its save buttons move below.
    rightPane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The Ignored policy drops the size hint as a lower limit, so this explicit minimum is what
    // keeps the pane usable.
    rightPane_->setMinimumWidth(NoteEditor::kMinimumWidth);
    auto *panes = new QHBoxLayout(panes_);
    panes->setContentsMargins(kSideMargin - AppTheme::cardMargin, 0, kSideMargin, kSideMargin);
    panes->setSpacing(kSideMargin - AppTheme::cardMargin);
    panes->addWidget(list_);
    // Only this pane stretches; the list keeps the fixed width set by fitListWidth.
    panes->addWidget(rightPane_, 1);
    body_->addWidget(empty_);
    body_->addWidget(panes_);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(top);
    column->addWidget(body_, 1);

    connect(newNote, &QPushButton::clicked, this, [this] { notes_->createNote(); });
    connect(list_, &NotesList::selected, this, [this](const QString &id) { notes_->setActiveNote(id); });
    connect(list_, &NotesList::deleteRequested, this, [this](const QString &id) {
        // The slot cannot wait for the answer, so the coroutine is detached, with the logger and a
        // description of the task.
        detach(askToDelete(id), logger_, QStringLiteral("ask to delete a note"));
    });
    // Ages such as those on the cards grow stale without any change of state, so render alone
    // would not refresh them.
    new WhileShownTimer(this, kTimeRefresh, [this] { list_->refreshTimes(); });

    notes_->onStateChanged(this, [this](const NotesState &, const NotesState &next) { render(next); });
    // Other changes of the session are ignored; the editor needs only the status, for its record
    // button.
    session_->onStateChanged(this,
                             [this](const TranscriptionState &previous, const TranscriptionState &next) {
                                 if (next.status != previous.status)
                                     editor_->setSessionStatus(next.status);
                             });
    // The lambda holds the container by reference and reads the file revealer when it is called,
    // so the container must outlive the notice.
    new NoteExportNotice(
        this, notes_, [&container] { return container.read(platformComponentsProvider).fileRevealer; },
        logger_);

    // The callbacks above deal with changes, so the state that already exists is applied once by
    // hand.
    editor_->setSessionStatus(session_->state().status);
    render(notes_->state());
}

// Safe to repeat with the same state: the list skips unchanged cards and the editor ignores
// content it already knows.
void QuickNotesScreen::render(const NotesState &state)
{
    body_->setCurrentWidget(state.notes.isEmpty() ? empty_ : panes_);
    list_->setNotes(state.notes, state.activeNoteId);
    // Absent when no note is chosen and also when the active id matches no note in the list; both
    // show the hint instead of the editor.
    const std::optional<Note> active = state.activeNote();
    if (active)
        rightPane_->setCurrentWidget(editor_);
    else
        rightPane_->setCurrentWidget(noActiveNote_);
    // Without an active note the hidden editor keeps its last content. The next note has another
    // id and replaces it, while the same note chosen again is only brought up to date.
    if (active)
        editor_->showNote(*active);
}

QuickNotesScreen::~QuickNotesScreen()
{
    // Covers a page destroyed without being hidden first: once the base class destructors run,
    // this class's hideEvent is no longer called.
    notes_->flushPendingSave();
}

// The id is taken by value because the coroutine outlives the signal that started it; a reference
// could dangle by the time the user answers.
QCoro::Task<> QuickNotesScreen::askToDelete(QString id)
{
    const bool confirmed = co_await confirmDeletion(this, AppText::deleteNote, AppText::deleteNoteMessage);
    // Declining leaves the notes as they are.
    if (confirmed)
        notes_->deleteNote(id);
}

void QuickNotesScreen::resizeEvent(QResizeEvent *event)
{
    AppPage::resizeEvent(event);
    // The list has a fixed width, so the layout would not adapt it; it has to be computed again on
    // each resize.
    fitListWidth();
}

void QuickNotesScreen::hideEvent(QHideEvent *event)
{
    // The page leaves the screen when it closes, when a page is pushed over it and when the window hides
    // or the app quits; none of these loses typed text.
    notes_->flushPendingSave();
    AppPage::hideEvent(event);
}

void QuickNotesScreen::fitListWidth()
{
    // The cast cuts off the fraction. The share of the page's width applies between the two
    // limits; a narrow page gets kListMinWidth and a wide one kListMaxWidth. std::clamp requires
    // the minimum not to exceed the maximum.
    const int share = static_cast<int>(width() * kListShare);
    list_->setFixedWidth(std::clamp(share, kListMinWidth, kListMaxWidth));
}

} // namespace orvane
