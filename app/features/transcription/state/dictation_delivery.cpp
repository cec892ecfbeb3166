#include "features/transcription/state/dictation_delivery.h"

namespace orvane {

DictationDelivery::DictationDelivery(std::shared_ptr<ClipboardService> clipboard,
                                     std::shared_ptr<NotesNotifier> notes, std::shared_ptr<AppLogger> logger)
    : clipboard_(std::move(clipboard))
    , notes_(std::move(notes))
    , logger_(std::move(logger))
{
}

QCoro::Task<DictationDelivery::Outcome> DictationDelivery::deliver(DictationMode mode, QString text)
{
    if (mode == DictationMode::quickNote) {
        if (!notes_->state().activeNote())
            notes_->createNote();
        notes_->appendToActiveNote(text);
        logger_->info(QStringLiteral("Quick note mode — saved as note"));
        co_return Outcome{.pasted = false, .savedAsNote = true};
    }
    // Awaited outside the condition: g++ 12 mishandles the temporaries of a co_await inside one.
    const bool pasted = co_await clipboard_->copyAndPaste(text);
    if (pasted) {
        logger_->info(QStringLiteral("Text pasted via simulated keystroke (%1 mode)").arg(name(mode)));
        co_return Outcome{.pasted = true, .savedAsNote = false};
    }
    saveToNewNote(text);
    logger_->info(QStringLiteral("Paste failed — auto-saved as note"));
    co_return Outcome{.pasted = false, .savedAsNote = true};
}

void DictationDelivery::saveToNewNote(const QString &text)
{
    // The notes store makes the new note the active one at once, so the text lands in it.
    notes_->createNote();
    notes_->appendToActiveNote(text);
}

} // namespace orvane
