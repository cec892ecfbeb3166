#pragma once

#include "core/models/dictation_mode.h"
#include "services/hotkey/hotkey_combo.h"
#include "ui/l10n/app_text.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace orvane {

class ActionChip;
class AppLogger;
class FnKeyService;
class HotkeyNotifier;
class HotkeyService;
class PhysicalKeyMap;
class ProviderContainer;
class TextLabel;

// Chooses a dictation mode's hotkey: shows the combination now in force for the mode, captures a new one
// from the keyboard after "Change" (a main key with whatever of Super, Ctrl, Alt and Shift is held) or
// takes the Fn key alone. It only reports the choice (`comboRecorded`); registering and storing it is the
// caller's business. While it listens, the app's own system-wide hotkeys are given back to the desktop,
// so that the keys reach it and none of them starts a dictation; they come back when it stops listening
// or goes away. Combinations that cannot work on X11 are refused with the reason.
class HotkeyRecorder final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool capturing READ isCapturing NOTIFY capturingChanged)

public:
    HotkeyRecorder(ProviderContainer &container, DictationMode mode, QWidget *parent = nullptr);
    ~HotkeyRecorder() override;

    bool isCapturing() const { return capturing_; }

signals:
    // On Save with the captured combination, or when the Fn key was chosen.
    void comboRecorded(HotkeyCombo combo);
    void capturingChanged(bool capturing);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void _startRecording();
    void _cancelRecording();
    void _confirmCombo();
    QCoro::Task<> _selectFnKey();
    // Asks whether to turn the system's own Fn action off; true to do it.
    QCoro::Task<bool> askToTurnOffSystemFnAction(QString action);
    void handleKeyDown(const QKeyEvent &event);
    std::optional<quint32> usageOf(const QKeyEvent &event) const;
    void stopCapturing();
    void refuse(AppText reason);
    void refresh();

    DictationMode mode_;
    std::shared_ptr<HotkeyNotifier> hotkeys_;
    std::shared_ptr<HotkeyService> hotkeyService_;
    std::shared_ptr<FnKeyService> fnKey_;
    std::shared_ptr<AppLogger> logger_;
    const PhysicalKeyMap *physicalKeys_;

    bool capturing_ = false;
    std::optional<HotkeyCombo> pendingCombo_;
    std::optional<AppText> refusal_;
    // A modifier went down and no other key since: letting it go alone is a refused combination.
    bool modifierAlone_ = false;
    bool selectingFnKey_ = false;

    TextLabel *status_;
    TextLabel *reason_;
    ActionChip *change_;
    ActionChip *save_;
    ActionChip *cancel_;
    QWidget *hintRow_;
    ActionChip *useFnKey_;
};

} // namespace orvane
