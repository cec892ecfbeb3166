#pragma once

#include "features/transcription/state/transcription_state.h"
#include "ui/navigation/app_pages.h"

#include <QWidget>

#include <memory>

namespace orvane {

class AppButton;
class AppLogger;
class ClipboardService;
class FloatingBar;
class HotkeyHint;
class HotkeyNotifier;
class MethodChannel;
class NotesNotifier;
class OutcomeRow;
class ProviderContainer;
class RecognitionEngineLine;
class RecordButton;
class ResultCard;
class StatusBadge;
class TranscriptionNotifier;
class UpdateBanner;
class UpdateNotifier;

// The main window's home: the dictation as it happens and as it ended (status, live words, the delivered
// text, how it was delivered, the language model's changes to take back), the record button, and the
// doors to history, snippets, notes and settings. It follows the session's state and only ever calls the
// session's operations; each change updates the widgets it concerns, never the whole page.
class TranscriptionScreen final : public QWidget
{
    Q_OBJECT

public:
    TranscriptionScreen(ProviderContainer &container, const AppPages &pages, QWidget *parent = nullptr);
    ~TranscriptionScreen() override;

    // The last result shows as its word difference rather than as plain text.
    bool showsChanges() const { return showChanges_; }

private:
    void onSessionChanged(const TranscriptionState &previous, const TranscriptionState &next);
    void render(const TranscriptionState &state);
    void setShowChanges(bool show);
    void openPage(const AppPages::Factory &page);
    void openNotes();
    void copyAndCloseChanges(const QString &text);
    void installNavigationHandler();

    AppPages pages_;
    std::shared_ptr<TranscriptionNotifier> session_;
    std::shared_ptr<HotkeyNotifier> hotkeys_;
    std::shared_ptr<UpdateNotifier> update_;
    std::shared_ptr<NotesNotifier> notes_;
    std::shared_ptr<ClipboardService> clipboard_;
    std::shared_ptr<AppLogger> logger_;
    std::unique_ptr<MethodChannel> navigation_;
    bool showChanges_ = false;

    StatusBadge *badge_;
    UpdateBanner *updateBanner_;
    FloatingBar *bar_;
    ResultCard *card_;
    AppButton *showChangesButton_;
    OutcomeRow *outcome_;
    RecordButton *recordButton_;
    HotkeyHint *hotkeyHint_;
    RecognitionEngineLine *engineLine_;
};

} // namespace orvane
