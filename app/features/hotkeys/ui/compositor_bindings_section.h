#pragma once

#include "core/models/dictation_mode.h"
#include "features/hotkeys/ui/compositor_bindings.h"

#include <QCoroTask>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

namespace orvane {

class AppButton;
class AppLogger;
class ClipboardService;
class CodeBlock;
class CompositorConfig;
class HotkeyNotifier;
class IconLabel;
class ProviderContainer;
class TextLabel;
struct HotkeyState;

// The settings section of a Wayland session that tells the user how to bind their hotkeys in the
// compositor: the lines for this desktop made from the hotkeys (remade when one changes), a Copy button,
// and, where the compositor's configuration can be read, whether each mode's lines are in force. That
// check reads the configuration each time the section is shown, without waiting for it.
class CompositorBindingsSection final : public QWidget
{
    Q_OBJECT

public:
    explicit CompositorBindingsSection(ProviderContainer &container, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // How far reading the compositor's configuration got.
    enum class ConfigRead { notStarted, reading, read, unanswered };

    struct ModeRow
    {
        QWidget *row = nullptr;
        IconLabel *icon = nullptr;
        TextLabel *status = nullptr;
    };

    QWidget *buildModeRow(DictationMode mode);
    bool canCheck() const;
    QCoro::Task<> readConfig();
    void showBindings(const HotkeyState &state);
    void showCheck();
    // Every mode's lines, in mode order: what the block shows and Copy copies.
    QStringList allLines() const;
    void copyLines();

    std::shared_ptr<HotkeyNotifier> hotkeys_;
    std::shared_ptr<ClipboardService> clipboard_;
    std::shared_ptr<AppLogger> logger_;
    CompositorConfig *config_ = nullptr;
    CompositorBindings bindings_;
    CodeBlock *block_ = nullptr;
    AppButton *copy_ = nullptr;
    TextLabel *checkNote_ = nullptr;
    std::map<DictationMode, ModeRow> rows_;
    QTimer copiedShown_;
    // Each mode's lines as shown; a mode without a hotkey or whose key has no name here has none.
    std::map<DictationMode, std::optional<QStringList>> lines_;
    ConfigRead configRead_ = ConfigRead::notStarted;
    QString loadedConfig_;
    // Counts the reads, so that only the answer of the latest is shown.
    int reads_ = 0;
};

} // namespace orvane
