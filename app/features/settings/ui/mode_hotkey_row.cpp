/*
 * Lays out one dictation mode: a heading whose icon, colour and subtitle come from lookOf, above a
 * HotkeyRecorder made for the same mode. The row does nothing with a recorded combination itself;
 * its owner reaches the recorder through recorder() and connects to its signal.
 */
#include "features/settings/ui/mode_hotkey_row.h"

#include "features/hotkeys/ui/hotkey_recorder.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"
#include "ui/l10n/dictation_mode_title.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 18;

// What the heading varies by mode, except the title, which dictationModeTitle supplies.
struct ModeLook
{
    AppIcon icon;
    QRgb colour;
    AppText subtitle;
};

// A new mode needs a case here: a value without one runs into Q_UNREACHABLE, which lets the
// compiler assume that this point is not reached.
ModeLook lookOf(DictationMode mode)
{
    switch (mode) {
    case DictationMode::raw: return {AppIcon::bolt, AppTheme::success, AppText::rawDictationSubtitle};
    case DictationMode::aiEnhanced:
        return {AppIcon::autoAwesome, AppTheme::primary, AppText::aiEnhancedDictationSubtitle};
    case DictationMode::quickNote:
        return {AppIcon::editNote, AppTheme::quickNote, AppText::quickNoteSubtitle};
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace

ModeHotkeyRow::ModeHotkeyRow(ProviderContainer &container, DictationMode mode, QWidget *parent)
    : QWidget(parent)
    , recorder_(new HotkeyRecorder(container, mode))
{
    const ModeLook look = lookOf(mode);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    // Aligned to the top so the icon stays beside the title when the subtitle wraps onto more
    // lines.
    heading->addWidget(new IconLabel(look.icon, kIconSize, look.colour), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLabel(appText(dictationModeTitle(mode)), TextStyle::labelLarge));
    auto *subtitle = new TextLabel(appText(look.subtitle), TextStyle::bodySmall, AppTheme::onSurface,
                                   AppTheme::secondaryTextOpacity);
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    heading->addLayout(texts, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    column->addLayout(heading);
    column->addWidget(recorder_);
}

} // namespace orvane
