#pragma once

#include "ui/l10n/app_text.h"

#include <QCoroTask>

class QWidget;

namespace orvane {

// Asks, in a destructive dialog over `parent` whose confirm button reads the title ("Delete Note"),
// whether to delete. True only when the user confirmed and `parent` is still there to act on it.
QCoro::Task<bool> confirmDeletion(QWidget *parent, AppText title, AppText message);

} // namespace orvane
