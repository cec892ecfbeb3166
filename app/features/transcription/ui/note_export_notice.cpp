/*
 * Turns changes in the notes state into snackbars on the host widget. A listener compares the
 * previous and next state: a new saved path goes to `announce`, whose button starts the `reveal`
 * coroutine, and new failures go to `showError`. The saved path is cleared one turn of the event
 * loop later, so that a later export to the same path counts as a change again.
 */
#include "features/transcription/ui/note_export_notice.h"

#include "core/platform/file_revealer.h"
#include "core/utils/detach.h"
#include "ui/controls/app_snackbar.h"
#include "ui/l10n/app_localizations.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace orvane {

NoteExportNotice::NoteExportNotice(QWidget *host, std::shared_ptr<NotesNotifier> notes,
                                   RevealerGetter revealer, std::shared_ptr<AppLogger> logger)
    : QObject(host)
    , host_(host)
    , notes_(std::move(notes))
    , revealer_(std::move(revealer))
    , logger_(std::move(logger))
{
    notes_->onStateChanged(this, [this](const NotesState &previous, const NotesState &next) {
        // A change that arrives while the host is hidden is dropped, not kept for later.
        if (!host_->isVisible())
            return;
        if (next.lastSavedPath && !next.lastSavedPath->isEmpty()
            && next.lastSavedPath != previous.lastSavedPath)
            announce(*next.lastSavedPath);
        // Compared as a count, so a second failure in a row (1 to 2) is announced too, while a
        // drop in the count is silent.
        if (next.failedExports > previous.failedExports)
            showError(AppText::noteNotExported);
        if (next.persistenceError && next.persistenceError != previous.persistenceError)
            showError(AppText::notesNotStored);
    });
}

QString NoteExportNotice::fileName(const QString &path)
{
    // `lastIndexOf` gives -1 when a separator is absent, so a bare name comes back whole. For
    // `C:\notes/a.md` the cut is max(8, 2) = 8, which leaves `a.md`.
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

void NoteExportNotice::announce(const QString &path)
{
    AppSnackbar::show(host_,
                      {.message = AppLocalizations::of().noteSaved(fileName(path)),
                       .type = AppSnackbarType::success,
                       .actionLabel = appText(AppText::show),
                       .onAction = [self = QPointer(this), path] {
                           if (self)
                               detach(self->reveal(path), self->logger_,
                                      QStringLiteral("show the exported note"));
                       }});
    // After every listener has seen this change: clearing it now would replace the state under them.
    QTimer::singleShot(0, this, [notes = notes_] { notes->clearLastSavedPath(); });
}

void NoteExportNotice::showError(AppText message)
{
    AppSnackbar::show(host_, {.message = appText(message), .type = AppSnackbarType::error});
}

QCoro::Task<> NoteExportNotice::reveal(QString path)
{
    // The notice may be destroyed while the revealer is awaited, so after `co_await` only locals
    // are used, with this guarded pointer in place of the raw `host_`.
    const QPointer<QWidget> host = host_;
    FileRevealer *revealer = revealer_ ? revealer_() : nullptr;
    bool shown = false;
    if (revealer)
        shown = co_await revealer->reveal(path);
    else
        logger_->warning(QStringLiteral("Notes: no file manager to show the exported note in"));
    if (!shown && host)
        AppSnackbar::show(host,
                          {.message = appText(AppText::couldNotOpenFolder), .type = AppSnackbarType::error});
}

} // namespace orvane
