#pragma once

#include "core/logging/app_logger.h"
#include "core/models/dictation_mode.h"
#include "features/notes/state/notes_notifier.h"
#include "services/clipboard/clipboard_service.h"

#include <QCoroTask>

#include <memory>

namespace orvane {

// Where a dictation's final text ends up: pasted into the application that was in front, or kept in a
// note (quick notes, and every paste that could not be delivered, so no dictated text is ever lost).
class DictationDelivery
{
public:
    struct Outcome
    {
        bool pasted = false;
        bool savedAsNote = false;
    };

    DictationDelivery(std::shared_ptr<ClipboardService> clipboard, std::shared_ptr<NotesNotifier> notes,
                      std::shared_ptr<AppLogger> logger);

    QCoro::Task<Outcome> deliver(DictationMode mode, QString text);
    // Keeps `text` in a note of its own, even when another note is active.
    void saveToNewNote(const QString &text);

private:
    std::shared_ptr<ClipboardService> clipboard_;
    std::shared_ptr<NotesNotifier> notes_;
    std::shared_ptr<AppLogger> logger_;
};

} // namespace orvane
