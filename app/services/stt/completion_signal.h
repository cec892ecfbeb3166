#pragma once

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <memory>

namespace orvane {

// A one-shot completion that any number of coroutines can wait for, each with its own limit.
// Completing it again is harmless.
class CompletionSignal final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void complete();
    bool isCompleted() const { return completed_; }

    // True once `signal` is complete; false when `timeout` passed first. The shared pointer keeps the
    // signal alive for as long as anyone waits on it.
    static QCoro::Task<bool> wait(std::shared_ptr<CompletionSignal> signal,
                                  std::chrono::milliseconds timeout);

signals:
    void completed();

private:
    bool completed_ = false;
};

} // namespace orvane
