#pragma once

#include "core/channels/method_channel.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace orvane {

// The app's side of the Fn key: asks the runner to watch the key and reports its down and up edges
// (to the hotkey of the mode bound to Fn). One monitoring at a time: repeated starts or stops send
// nothing.
class FnKeyService final : public QObject
{
    Q_OBJECT

public:
    // Installs the service's handler on the Fn-key channel; it stays until dispose.
    explicit FnKeyService(std::shared_ptr<BinaryMessenger> messenger);

    bool isMonitoring() const { return isMonitoring_; }

    // A failed channel call propagates and leaves isMonitoring as it was.
    QCoro::Task<> startMonitoring();
    QCoro::Task<> stopMonitoring();
    // "doNothing", "changeInputSource", "showEmojiAndSymbols", "startDictation" or "unknown".
    QCoro::Task<QString> getFnKeySystemAction();
    // True when the system's own Fn action is now "do nothing".
    QCoro::Task<bool> setFnKeyDoNothing();
    QCoro::Task<> dispose();

signals:
    void pressed();
    void released();

private:
    QCoro::Task<MethodResult> handle(MethodCall call);

    MethodChannel channel_;
    bool isMonitoring_ = false;
};

} // namespace orvane
