#pragma once

#include "features/notes/state/notes_state.h"
#include "features/transcription/state/transcription_state.h"
#include "ui/navigation/app_page.h"

#include <QCoroTask>

#include <chrono>

#include <memory>

class QStackedWidget;

namespace orvane {

class AppLogger;
class NoteEditor;
class NotesList;
class NotesNotifier;
class ProviderContainer;
class TextLabel;
class TranscriptionNotifier;

// The notes: "New Note", the list of notes on the left (28 % of the width, 200 to 250 wide) and the
// active note's editor on the right. With no notes it invites to create one. Exports are announced with
// "Show" to reveal the file; failures in the user's words. It shows the notes state and calls only the
// notes store's and the dictation session's operations.
class QuickNotesScreen final : public AppPage
{
    Q_OBJECT

public:
    static constexpr double kListShare = 0.28;
    static constexpr int kListMinWidth = 200;
    static constexpr int kListMaxWidth = 250;
    // Ages in the list are shown again at this interval while the page is on screen.
    static constexpr std::chrono::minutes kTimeRefresh{1};

    explicit QuickNotesScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~QuickNotesScreen() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void render(const NotesState &state);
    void fitListWidth();
    QCoro::Task<> askToDelete(QString id);

    std::shared_ptr<NotesNotifier> notes_;
    std::shared_ptr<TranscriptionNotifier> session_;
    std::shared_ptr<AppLogger> logger_;
    QStackedWidget *body_;
    QWidget *empty_;
    QWidget *panes_;
    NotesList *list_;
    QStackedWidget *rightPane_;
    TextLabel *noActiveNote_;
    NoteEditor *editor_;
};

} // namespace orvane
