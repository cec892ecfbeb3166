/*
 * Turns each captured exception into text at once and keeps it with its context and stack trace in
 * a public list, in order of capture; the current user's id is held beside the list, not in the
 * reports.
 */
#pragma once

#include "core/errors/app_error.h"
#include "core/errors/error_reporter.h"

#include <QList>

namespace orvane::test {

// Keeps every captured report for assertions.
class RecordingErrorReporter final : public ErrorReporter
{
public:
    struct Report
    {
        QString error;
        QVariantMap context;
        QString stackTrace;
    };

    void captureException(std::exception_ptr error, const QVariantMap &context,
                          const QString &stackTrace = {}) override
    {
        reports.append({describeException(error), context, stackTrace});
    }
    void setUser(const QString &id) override { userId = id; }
    void clearUser() override { userId.clear(); }

    QList<Report> reports;
    QString userId;
};

} // namespace orvane::test
