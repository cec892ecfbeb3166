#pragma once

#include "core/logging/app_logger.h"

#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace orvane {

// What a catch block hands on about the error it caught: the text that logs and states show, and a stack
// trace for the log (the error's own when it is an AppError, else the catch site's).
struct CaughtError
{
    QString text;
    QString stackTrace;

    // Call only inside a catch block.
    static CaughtError current();
};

// Runs `action`. When it throws, logs `message` as an error with what was caught and returns that;
// returns nothing when the action succeeded.
template<typename Action>
std::optional<CaughtError> tryLogged(AppLogger &logger, const QString &message, Action &&action)
{
    try {
        std::forward<Action>(action)();
        return std::nullopt;
    } catch (...) {
        CaughtError caught = CaughtError::current();
        logger.error(message, caught.text, caught.stackTrace);
        return caught;
    }
}

} // namespace orvane
