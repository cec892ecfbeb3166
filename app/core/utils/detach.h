#pragma once

#include "core/errors/app_error.h"
#include "core/errors/uncaught_errors.h"
#include "core/logging/app_logger.h"

#include <QCoroTask>

#include <memory>

namespace orvane {

namespace detail {

template<typename T>
QCoro::Task<> runDetached(QCoro::Task<T> task, std::shared_ptr<AppLogger> logger, QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        const auto error = std::current_exception();
        if (logger)
            logger->error(QStringLiteral("Background task failed: ") + what, describeException(error));
        UncaughtErrors::report(error, UncaughtErrors::kGuardedContextSource);
    }
}

} // namespace detail

// Starts `task` without waiting for it. An exception it ends with is logged with `what` and handed to
// the uncaught-error handler; it never vanishes silently.
template<typename T>
void detach(QCoro::Task<T> task, std::shared_ptr<AppLogger> logger, QString what)
{
    // The returned task is dropped on purpose: QCoro keeps a running coroutine alive until it finishes.
    [[maybe_unused]] auto running = detail::runDetached(std::move(task), std::move(logger), std::move(what));
}

} // namespace orvane
