#pragma once

#include "core/providers/provider_container.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>

namespace orvane {

class AppLogger;
class AppLoadingIndicator;
class FlowLayout;
class PresetsNotifier;
class SettingsNotifier;
struct Preset;

// The presets of the settings page's AI tab: a chip per preset that applies it, a close icon on the
// user's own presets that deletes one after asking, and "Save current" that names the switches shown
// now as a new preset.
class PresetsPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit PresetsPanel(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void showPresets();
    QCoro::Task<> askToSave();
    QCoro::Task<> askToDelete(Preset preset);

    std::shared_ptr<PresetsNotifier> presets_;
    std::shared_ptr<SettingsNotifier> settings_;
    std::shared_ptr<AppLogger> logger_;
    AppLoadingIndicator *loading_;
    QWidget *chips_;
    FlowLayout *flow_;
};

} // namespace orvane
