#pragma once

#include "core/errors/error_report.h"
#include "core/utils/clock.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvane {

// The queue database itself, used from one worker thread only: "error_queue.db" with its one table
// "error_queue" (schema version 1). Opened on first use; a failed opening throws and the next use tries
// again. A file that is not such a database (not SQLite, damaged, or another schema) is moved aside as
// "<name>.unreadable-<yyyyMMdd-HHmmss>" and a fresh queue started, so one bad file never blocks
// reporting for good.
class ErrorQueueStore
{
public:
    static constexpr int kBatchSize = 50;
    static constexpr int kMaxRetries = 10;

    ErrorQueueStore(QString path, std::shared_ptr<const Clock> clock);
    ~ErrorQueueStore();
    ErrorQueueStore(const ErrorQueueStore &) = delete;
    ErrorQueueStore &operator=(const ErrorQueueStore &) = delete;

    // Inserts the report, replacing a row with the same id.
    void insert(const ErrorReport &report);
    // The oldest reports, at most kBatchSize, oldest first.
    QList<ErrorReport> oldest();
    void remove(const QStringList &ids);
    void incrementRetry(const QStringList &ids);
    // Deletes the reports that have failed kMaxRetries times or more.
    void pruneStale();
    void close();

    // What happened to the file that the owner should log (a file set aside); emptied by the call.
    // Safe from any thread.
    QStringList takeNotices();

private:
    void ensureOpen();
    // Empty when the database is open and holds the queue, else why not.
    QString openDatabase();
    void setAside(const QString &reason);
    void execIds(const QString &statement, const QStringList &ids);

    QString path_;
    QString connectionName_;
    std::shared_ptr<const Clock> clock_;
    bool open_ = false;
    QMutex noticesMutex_;
    QStringList notices_;
};

} // namespace orvane
