#pragma once

#include <chrono>
#include <functional>

namespace orvane::test {

// Turns the event loop until `condition` holds or `timeout` passes; returns whether it holds.
bool waitUntil(const std::function<bool()> &condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Turns the event loop for `duration`.
void spinFor(std::chrono::milliseconds duration);

} // namespace orvane::test
