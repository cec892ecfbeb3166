#pragma once

#include "core/models/dictation_mode.h"
#include "core/providers/provider_container.h"

#include <QWidget>

namespace orvane {

class HotkeyRecorder;

// One dictation mode in the settings' hotkeys card: its icon in the mode's colour, its name and what it
// does, and the recorder that shows and changes its hotkey.
class ModeHotkeyRow final : public QWidget
{
    Q_OBJECT

public:
    ModeHotkeyRow(ProviderContainer &container, DictationMode mode, QWidget *parent = nullptr);

    HotkeyRecorder *recorder() const { return recorder_; }

private:
    HotkeyRecorder *recorder_;
};

} // namespace orvane
