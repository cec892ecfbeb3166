/*
 * Gives errors a text form and a stack trace for logs. An AppError captures its trace while it is
 * constructed; describeException rethrows an exception pointer to find its type and joins the
 * readable type name with the message.
 */
#include "core/errors/app_error.h"

#include <QStringList>

#include <cxxabi.h>
#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace orvane {

namespace {

QString demangle(const char *mangled)
{
    int status = 0;
    // __cxa_demangle allocates the result with malloc, so it is released with free. When it fails,
    // the mangled name is returned as it is.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}

} // namespace

// The base class is initialised first, so what() gets its copy of the message before the text is
// moved into message_.
AppError::AppError(QString message, QString userMessage, std::exception_ptr cause)
    : std::runtime_error(message.toStdString())
    , message_(std::move(message))
    , userMessage_(std::move(userMessage))
    , cause_(std::move(cause))
    , stackTrace_(captureStackTrace())
{
}

QString AppError::toString() const
{
    return className() + QStringLiteral(": ") + message_;
}

QString describeException(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("unknown error");
    // The AppError handler has to come first: the std::exception one would match an AppError too
    // and bypass its className().
    try {
        std::rethrow_exception(error);
    } catch (const AppError &appError) {
        return appError.toString();
    } catch (const std::exception &other) {
        return demangle(typeid(other).name()) + QStringLiteral(": ") + QString::fromUtf8(other.what());
    } catch (...) {
        // A thrown value outside std::exception has no message to read, so its type name stands
        // alone: throwing 42 gives "int".
        const std::type_info *type = abi::__cxa_current_exception_type();
        return type ? demangle(type->name()) : QStringLiteral("unknown error");
    }
}

QString captureStackTrace()
{
    constexpr int kMaxFrames = 48;
    std::array<void *, kMaxFrames> frames{};
    const int count = backtrace(frames.data(), kMaxFrames);
    // backtrace_symbols puts the array and its strings in one allocation, so a single free
    // releases them all. It returns null when it runs out of memory, and the trace is then empty.
    const std::unique_ptr<char *, decltype(&std::free)> symbols(backtrace_symbols(frames.data(), count),
                                                                &std::free);
    if (!symbols)
        return {};
    QStringList lines;
    // Frame 0 is this function; the caller's frame is the first one worth showing.
    for (int i = 1; i < count; ++i)
        lines.append(QStringLiteral("#%1 %2").arg(i - 1).arg(QString::fromUtf8(symbols.get()[i])));
    return lines.join(QLatin1Char('\n'));
}

} // namespace orvane
