#pragma once

#include "core/logging/app_logger.h"
#include "core/providers/provider_container.h"
#include "features/settings/state/language_model_settings_state.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>

namespace orvane {

class AppButton;
class ConnectionTestRow;
class LanguageModelSettingsNotifier;
class SettingsField;
class TextLabel;

// The "Language model" section of the settings: the gateway's address, model and key for the cleanup
// of AI Enhanced dictation (a hosted gateway, or an OpenAI-compatible server such as one on 127.0.0.1),
// a Test, and what AI Enhanced does now (without a model it pastes the words as spoken). The key is
// typed in, never shown back; a change applies to the next dictation.
class LanguageModelSettingsSection final : public QWidget
{
    Q_OBJECT

public:
    explicit LanguageModelSettingsSection(ProviderContainer &container, QWidget *parent = nullptr);

private:
    // `previous` is the state shown before, or null the first time: stored texts replace what the fields
    // hold only when they changed, so a refused value stays in its field to be corrected.
    void showState(const LanguageModelSettingsState *previous, const LanguageModelSettingsState &state);
    QCoro::Task<bool> save();
    QCoro::Task<> test();

    std::shared_ptr<LanguageModelSettingsNotifier> notifier_;
    std::shared_ptr<AppLogger> logger_;
    TextLabel *use_;
    TextLabel *keysNote_;
    TextLabel *saveFailed_;
    SettingsField *address_;
    SettingsField *model_;
    SettingsField *key_;
    AppButton *save_;
    AppButton *removeKey_;
    ConnectionTestRow *test_;
};

} // namespace orvane
