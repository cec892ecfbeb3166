#pragma once

#include "core/logging/app_logger.h"
#include "core/providers/provider_container.h"
#include "features/settings/state/recognition_settings_state.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

#include <memory>

class QRadioButton;

namespace orvane {

class AppButton;
class ConnectionTestRow;
class RecognitionSettingsNotifier;
class SettingsField;
class TextLabel;

// The "Recognition" section of the settings: the engine (Offline, Cloud, Local server), the cloud key
// or the server's address, model and key, and a Test of the chosen engine. Keys are typed in, never
// shown back; a change applies to the next dictation.
class RecognitionSettingsSection final : public QWidget
{
    Q_OBJECT

public:
    explicit RecognitionSettingsSection(ProviderContainer &container, QWidget *parent = nullptr);

private:
    QWidget *buildCloudPanel();
    QWidget *buildServerPanel();
    // `previous` is the state shown before, or null the first time: stored texts replace what the fields
    // hold only when they changed, so a refused value stays in its field to be corrected.
    void showState(const RecognitionSettingsState *previous, const RecognitionSettingsState &state);
    QCoro::Task<> saveCloudKey();
    QCoro::Task<bool> saveServer();
    QCoro::Task<> test();
    void run(QCoro::Task<> task, const QString &what);

    std::shared_ptr<RecognitionSettingsNotifier> notifier_;
    std::shared_ptr<AppLogger> logger_;
    QMap<SttEngine, QRadioButton *> choices_;
    TextLabel *inUse_;
    TextLabel *environmentNote_;
    TextLabel *keysNote_;
    TextLabel *saveFailed_;
    QWidget *cloudPanel_;
    QWidget *serverPanel_;
    SettingsField *cloudKey_ = nullptr;
    AppButton *saveCloudKey_ = nullptr;
    AppButton *removeCloudKey_ = nullptr;
    SettingsField *serverAddress_ = nullptr;
    SettingsField *serverModel_ = nullptr;
    SettingsField *serverKey_ = nullptr;
    AppButton *saveServer_ = nullptr;
    AppButton *removeServerKey_ = nullptr;
    ConnectionTestRow *test_;
};

} // namespace orvane
