/*
 * Turns the exception being handled into text and a stack trace, rethrowing it to tell an
 * AppError, which carries its own trace, from other errors.
 */
#include "core/errors/caught_error.h"

#include "core/errors/app_error.h"

namespace orvane {

CaughtError CaughtError::current()
{
    const std::exception_ptr error = std::current_exception();
    QString stackTrace;
    try {
        std::rethrow_exception(error);
    } catch (const AppError &appError) {
        stackTrace = appError.stackTrace();
    } catch (...) {
        stackTrace = captureStackTrace();
    }
    return {describeException(error), stackTrace};
}

} // namespace orvane
