#pragma once

#include "support/event_loop.h"

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace orvane::test {

// Runs `task` to its end by turning the event loop (at most `bound`) and returns its value, or rethrows
// what it threw. QCoro 0.8's waitFor never returns when the task throws; this does.
template<typename T>
T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    struct Outcome
    {
        bool finished = false;
        std::optional<T> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    [[maybe_unused]] auto running
        = [](QCoro::Task<T> task, std::shared_ptr<Outcome> outcome) -> QCoro::Task<> {
        try {
            outcome->value = co_await std::move(task);
        } catch (...) {
            outcome->error = std::current_exception();
        }
        outcome->finished = true;
    }(std::move(task), outcome);
    if (!waitUntil([&] { return outcome->finished; }, bound))
        throw std::runtime_error("the task did not finish in time");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return std::move(*outcome->value);
}

} // namespace orvane::test
