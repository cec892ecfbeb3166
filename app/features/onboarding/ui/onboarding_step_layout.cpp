/*
 * Lays out the shared column of the first-start pages: a width-limited widget centred in a row,
 * with the picture and texts inside it. The layout handed back sits below the texts but above the
 * lower stretch, so what a step adds is centred together with them.
 */
#include "features/onboarding/ui/onboarding_step_layout.h"

#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kColumnWidth = 520;

} // namespace

// The step must not have a layout yet, as the outer row is installed as its layout. The picture
// becomes part of the step's widget tree, which then owns it.
QVBoxLayout *stepColumn(QWidget &step, QWidget *picture, AppText headline, AppText text)
{
    auto *outer = new QHBoxLayout(&step);
    outer->setContentsMargins(24, 0, 24, 0);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(32);
    auto *title = new TextLabel(appText(headline), TextStyle::headlineMedium);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(16);
    auto *body
        = new TextLabel(appText(text), TextStyle::bodyLarge, AppTheme::onSurface, AppTheme::mutedTextOpacity);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    column->addWidget(body);
    column->addSpacing(24);
    auto *below = new QVBoxLayout;
    below->setSpacing(12);
    column->addLayout(below);
    column->addStretch(1);
    auto *bounded = new QWidget;
    bounded->setMaximumWidth(kColumnWidth);
    bounded->setLayout(column);
    // Up to the column's width, centred: the stretches on both sides take what is left.
    outer->addStretch(1);
    // With factors 1, 10 and 1, a free width of 480 gives the column about 400; from 624 on it
    // stays at 520.
    outer->addWidget(bounded, 10);
    outer->addStretch(1);
    return below;
}

} // namespace orvane
