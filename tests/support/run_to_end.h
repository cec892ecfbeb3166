#pragma once

#include "core/errors/app_error.h"
#include "support/event_loop.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane::test {

// Runs a task that yields nothing to its end by turning the event loop (at most `bound`); returns the text
// of what it threw, or nothing when it finished normally. Fails the test when it does not finish in time.
inline std::optional<QString> runToEnd(QCoro::Task<> task,
                                       std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    struct Outcome
    {
        bool finished = false;
        std::optional<QString> error;
    };
    auto outcome = std::make_shared<Outcome>();
    [[maybe_unused]] auto running
        = [](QCoro::Task<> inner, std::shared_ptr<Outcome> outcome) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {
            outcome->error = describeException(std::current_exception());
        }
        outcome->finished = true;
    }(std::move(task), outcome);
    EXPECT_TRUE(waitUntil([&] { return outcome->finished; }, bound)) << "the task did not finish in time";
    return outcome->error;
}

} // namespace orvane::test
