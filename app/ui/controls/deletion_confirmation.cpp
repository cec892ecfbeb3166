/*
 * Asks in a destructive dialog and suspends until it is answered, so the caller gets its result
 * only afterwards.
 */
#include "ui/controls/deletion_confirmation.h"

#include "ui/controls/app_dialog.h"
#include "ui/l10n/app_localizations.h"

#include <QPointer>

namespace orvane {

QCoro::Task<bool> confirmDeletion(QWidget *parent, AppText title, AppText message)
{
    // The parent may be destroyed during the wait. The guarded pointer is then null, and the
    // result is false even after a confirmation.
    const QPointer<QWidget> alive(parent);
    AppDialog::Options options{.title = appText(title),
                               .type = AppDialogType::destructive,
                               .message = appText(message),
                               .confirmLabel = appText(title)};
    const std::optional<bool> confirmed = co_await AppDialog::show(parent, std::move(options));
    co_return alive &&confirmed == true;
}

} // namespace orvane
