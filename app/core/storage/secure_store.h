#pragma once

#include "core/logging/app_logger.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace QKeychain {
class Job;
}

namespace orvane {

// Account secrets in the desktop's secret store (the Secret Service through QtKeychain), one item per key
// under one service name. Every call is bounded by its own time-out: a locked keyring can sit on an
// unlock prompt forever, and a missing one may never answer.
//
// When the store fails or does not answer, it is treated as unavailable for the rest of the run: items
// are then kept only in this object's memory, so a sign-in still works until the app quits, and nothing
// is ever written anywhere else (no plain-text fallback). `unavailable` is emitted once, at that moment.
class SecureStore final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{std::chrono::seconds(5)};

    SecureStore(QString serviceName, std::shared_ptr<AppLogger> logger,
                std::chrono::milliseconds timeout = kDefaultTimeout);

    // Nothing when the item does not exist.
    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<> write(QString key, QString value);
    // Removing an item that does not exist succeeds.
    QCoro::Task<> remove(QString key);

    // False once the store has failed in this run; items then last only until the app quits.
    bool remembers() const { return !memoryOnly_; }

signals:
    void unavailable();

private:
    enum class Outcome { done, notFound, failed };
    struct JobResult
    {
        Outcome outcome = Outcome::failed;
        QString text{};
    };

    // Starts `job` and waits for it within the time-out; the job deletes itself once it finishes, which
    // may be long after a time-out.
    QCoro::Task<JobResult> run(QKeychain::Job *job, QString what);
    void fallBackToMemory(const QString &reason);

    QString serviceName_;
    std::shared_ptr<AppLogger> logger_;
    std::chrono::milliseconds timeout_;
    bool memoryOnly_ = false;
    QHash<QString, QString> memory_;
};

} // namespace orvane
