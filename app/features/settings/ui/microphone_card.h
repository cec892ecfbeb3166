#pragma once

#include <QWidget>

#include <memory>

class QComboBox;

namespace orvane {

class AppLoadingIndicator;
class SettingsNotifier;
struct SettingsState;

// The microphone choice: a drop-down of the input devices, or, when there are none, the words
// "No microphones detected" with a "Retry" that lists them again. A spinner shows while they are listed.
class MicrophoneCard final : public QWidget
{
    Q_OBJECT

public:
    explicit MicrophoneCard(std::shared_ptr<SettingsNotifier> settings, QWidget *parent = nullptr);

    void showState(const SettingsState &state);

private:
    QWidget *buildNoMicrophones();
    void retry();

    std::shared_ptr<SettingsNotifier> settings_;
    AppLoadingIndicator *loading_;
    QWidget *none_;
    QComboBox *devices_;
};

} // namespace orvane
