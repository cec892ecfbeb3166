#pragma once

#include "services/hotkey/hotkey_state.h"

#include <QWidget>

namespace orvane {

class TextLabel;

// One small line under the record button: how to dictate from anywhere with the Raw Mode hotkey, that the
// hotkeys are still being set up, or why registering one failed.
class HotkeyHint final : public QWidget
{
    Q_OBJECT

public:
    explicit HotkeyHint(QWidget *parent = nullptr);

    void setHotkeyState(const HotkeyState &state);
    QString text() const;

private:
    TextLabel *line_;
};

} // namespace orvane
