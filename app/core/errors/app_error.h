#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace orvane {

// Base of the application's own errors. `message` is technical (logs, reports); `userMessage` is the
// only text a screen shows. The stack trace is captured where the error is constructed.
class AppError : public std::runtime_error
{
public:
    AppError(QString message, QString userMessage, std::exception_ptr cause = nullptr);

    const QString &message() const { return message_; }
    const QString &userMessage() const { return userMessage_; }
    std::exception_ptr cause() const { return cause_; }
    const QString &stackTrace() const { return stackTrace_; }

    // "<class name>: <message>".
    QString toString() const;

protected:
    virtual QString className() const { return QStringLiteral("AppError"); }

private:
    QString message_;
    QString userMessage_;
    std::exception_ptr cause_;
    QString stackTrace_;
};

// The text form of any caught error, as logs and reports show it.
QString describeException(std::exception_ptr error);

// The calling thread's stack as text, one frame per line.
QString captureStackTrace();

} // namespace orvane
