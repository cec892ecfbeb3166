#pragma once

#include "core/channels/method_channel.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace orvane {

// The app's side of the Fn key: asks the runner to watch the key and passes its down and up edges on to
// whoever set the callbacks (the hotkey of the mode bound to Fn). One monitoring at a time: repeated
// starts or stops send nothing.
class FnKeyService
{
public:
    using Callback = std::function<void()>;

    // Installs the service's handler on the Fn-key channel; it stays until dispose.
    explicit FnKeyService(std::shared_ptr<BinaryMessenger> messenger);
    FnKeyService(const FnKeyService &) = delete;
    FnKeyService &operator=(const FnKeyService &) = delete;

    void setOnPressed(Callback onPressed) { onPressed_ = std::move(onPressed); }
    void setOnReleased(Callback onReleased) { onReleased_ = std::move(onReleased); }
    bool isMonitoring() const { return isMonitoring_; }

    // A failed channel call propagates and leaves isMonitoring as it was.
    QCoro::Task<> startMonitoring();
    QCoro::Task<> stopMonitoring();
    // "doNothing", "changeInputSource", "showEmojiAndSymbols", "startDictation" or "unknown".
    QCoro::Task<QString> getFnKeySystemAction();
    // True when the system's own Fn action is now "do nothing".
    QCoro::Task<bool> setFnKeyDoNothing();
    QCoro::Task<> dispose();

private:
    QCoro::Task<MethodResult> handle(MethodCall call);

    MethodChannel channel_;
    Callback onPressed_;
    Callback onReleased_;
    bool isMonitoring_ = false;
};

} // namespace orvane
