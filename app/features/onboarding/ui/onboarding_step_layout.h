#pragma once

#include "ui/l10n/app_text.h"

class QVBoxLayout;
class QWidget;

namespace orvane {

// The column every first-start step is drawn in: its picture, headline and explanation, centred. The
// step adds what follows to the returned layout.
QVBoxLayout *stepColumn(QWidget &step, QWidget *picture, AppText headline, AppText text);

} // namespace orvane
