#pragma once

#include "core/logging/app_logger.h"
#include "features/notes/state/notes_notifier.h"
#include "ui/l10n/app_text.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace orvane {

class FileRevealer;

// Tells the user where an exported note went: "Note saved: " and the file's name, with "Show" to see the
// file in the file manager, or "Could not open folder" when none could show it. Each export is announced
// once; the notes store then forgets its path. A failed export, and notes that could not be stored, are
// announced in words too. Only the notice of the screen the user sees speaks, so a page over the main
// screen and the main screen never both announce (or clear) one export.
class NoteExportNotice final : public QObject
{
    Q_OBJECT

public:
    using RevealerGetter = std::function<FileRevealer *()>;

    // Notices appear in the window of `host`, for as long as it lives.
    NoteExportNotice(QWidget *host, std::shared_ptr<NotesNotifier> notes, RevealerGetter revealer,
                     std::shared_ptr<AppLogger> logger);

    // The last part of `path`, after the last "/" or "\".
    static QString fileName(const QString &path);

private:
    void announce(const QString &path);
    void showError(AppText message);
    QCoro::Task<> reveal(QString path);

    QWidget *host_;
    std::shared_ptr<NotesNotifier> notes_;
    RevealerGetter revealer_;
    std::shared_ptr<AppLogger> logger_;
};

} // namespace orvane
