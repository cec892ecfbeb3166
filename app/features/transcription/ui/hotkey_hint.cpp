/*
 * Picks one text for the hotkey state, in order of precedence: an error first, then the setup
 * notice, then the hint with the raw mode's key combination.
 */
#include "features/transcription/ui/hotkey_hint.h"

#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QVBoxLayout>

namespace orvane {

HotkeyHint::HotkeyHint(QWidget *parent)
    : QWidget(parent)
    , line_(new TextLabel({}, TextStyle::bodySmall))
{
    line_->setAlignment(Qt::AlignCenter);
    line_->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(line_);
    // Gives the line its text and colour before the first state arrives.
    setHotkeyState({});
}

void HotkeyHint::setHotkeyState(const HotkeyState &state)
{
    if (state.error) {
        line_->setText(*state.error);
        line_->setColour(AppTheme::error);
        return;
    }
    // Set on each call without an error, since an earlier one may have left the error colour.
    line_->setColour(AppTheme::onSurface, AppTheme::secondaryTextOpacity);
    if (!state.isRegistered()) {
        line_->setText(appText(AppText::settingUpHotkey));
        return;
    }
    const std::optional<HotkeyCombo> raw = state.comboFor(DictationMode::raw);
    line_->setText(AppLocalizations::of().hotkeyHint(raw ? raw->displayName() : QStringLiteral("...")));
}

QString HotkeyHint::text() const
{
    return line_->text();
}

} // namespace orvane
