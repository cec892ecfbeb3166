#pragma once

#include "core/errors/app_error.h"
#include "support/event_loop.h"

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace orvane::test {

// Runs `task` to its end by turning the event loop (at most `bound`) and returns its value, or rethrows
// what it threw. QCoro 0.8's waitFor never returns when the task throws; this does.
template<typename T>
T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    struct Outcome
    {
        bool finished = false;
        std::optional<Value> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    [[maybe_unused]] auto running
        = [](QCoro::Task<T> task, std::shared_ptr<Outcome> outcome) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                outcome->value.emplace();
            } else {
                outcome->value = co_await std::move(task);
            }
        } catch (...) {
            outcome->error = std::current_exception();
        }
        outcome->finished = true;
    }(std::move(task), outcome);
    if (!waitUntil([&] { return outcome->finished; }, bound))
        throw std::runtime_error("the task did not finish in time");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

// Runs a task that yields nothing to its end (at most `bound`); returns the text of what it threw (or of
// its not finishing in time), or nothing when it finished normally.
inline std::optional<QString> runToEnd(QCoro::Task<> task,
                                       std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    try {
        awaitTask(std::move(task), bound);
        return std::nullopt;
    } catch (...) {
        return describeException(std::current_exception());
    }
}

} // namespace orvane::test
