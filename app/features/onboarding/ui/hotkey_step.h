#pragma once

#include <QWidget>

#include <memory>

namespace orvane {

class HotkeyNotifier;
class ProviderContainer;
class TextLabel;

// The first-start step that explains the two ways of using the hotkey and lets the user choose the one
// of raw dictation; a new combination is registered (and kept) at once.
class HotkeyStep final : public QWidget
{
    Q_OBJECT

public:
    explicit HotkeyStep(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void refresh();

    std::shared_ptr<HotkeyNotifier> hotkeys_;
    TextLabel *combo_;
    TextLabel *error_;
};

} // namespace orvane
