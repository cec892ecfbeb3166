/*
 * Pairs a flag with a signal, so a waiter returns at once after completion and otherwise suspends
 * until the signal or its timeout.
 */
#include "services/stt/completion_signal.h"

#include <QCoroSignal>

namespace orvane {

void CompletionSignal::complete()
{
    if (completed_)
        return;
    // Set before emitting, so slots already see it completed.
    completed_ = true;
    emit completed();
}

QCoro::Task<bool> CompletionSignal::wait(std::shared_ptr<CompletionSignal> signal,
                                         std::chrono::milliseconds timeout)
{
    if (signal->isCompleted())
        co_return true;
    auto completion = qCoro(signal.get(), &CompletionSignal::completed, timeout);
    const auto result = co_await std::move(completion);
    co_return result.has_value() || signal->isCompleted();
}

} // namespace orvane
