/*
 * Echoes each log entry to the console and, once a log file is open, buffers it for a timer to
 * append to that file. Opening is queued from the constructor, so it needs a running event loop,
 * and it first prunes and rotates earlier logs. If it fails, the logger carries on with the
 * console alone. Disposal writes what is still buffered and closes the file, after which entries
 * reach only the console.
 */
#include "core/logging/file_logger.h"

#include "core/utils/iso_timestamp.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

namespace {

constexpr auto kLogFileName = "orvane.log";
constexpr auto kOldLogFileName = "orvane.log.old";

// Failures while preparing the log file; caught in one place and reported once.
struct LogFileError
{
    QString text;
};

} // namespace

// Only the exact value 1 counts; "true" leaves debug entries off.
bool FileLogger::debugRequested()
{
    return qEnvironmentVariable(kDebugVariable) == QLatin1String("1");
}

// An unknown data folder keeps logDir_ empty instead of turning it into "/logs" at the root;
// initLogFile then reports it.
FileLogger::FileLogger(QString appDataDir, std::shared_ptr<const Clock> clock, ConsoleWriter console,
                       bool debugEnabled)
    : logDir_(appDataDir.isEmpty() ? QString() : appDataDir + QStringLiteral("/logs"))
    , clock_(std::move(clock))
    , console_(std::move(console))
    , debugEnabled_(debugEnabled)
{
    flushTimer_.setInterval(kFlushInterval);
    connect(&flushTimer_, &QTimer::timeout, this, &FileLogger::flushBuffer);
    QMetaObject::invokeMethod(this, &FileLogger::initLogFile, Qt::QueuedConnection);
}

FileLogger::~FileLogger()
{
    // An earlier explicit dispose does no harm: the second call finds no sink and has nothing to
    // write.
    dispose();
}

void FileLogger::debug(const QString &message)
{
    if (!debugEnabled_)
        return;
    write("DEBUG", message, std::nullopt, std::nullopt);
}

void FileLogger::info(const QString &message)
{
    write("INFO", message, std::nullopt, std::nullopt);
}

void FileLogger::warning(const QString &message, const std::optional<QString> &error,
                         const std::optional<QString> &stackTrace)
{
    write("WARN", message, error, stackTrace);
}

void FileLogger::error(const QString &message, const std::optional<QString> &error,
                       const std::optional<QString> &stackTrace)
{
    write("ERROR", message, error, stackTrace);
}

QString FileLogger::logFilePath() const
{
    return logDir_ + QLatin1Char('/') + QLatin1String(kLogFileName);
}

void FileLogger::write(const char *level, const QString &message, const std::optional<QString> &error,
                       const std::optional<QString> &stackTrace)
{
    try {
        const QString line = QLatin1Char('[') + formatLocalIsoTimestamp(clock_->wallNow())
            + QStringLiteral("] [") + QLatin1String(level) + QStringLiteral("] ") + message;
        const QString causeLine = error ? QStringLiteral("  cause: ") + *error : QString();
        // The console comes first, so an entry is shown there even when no file is open. The stack
        // trace goes to the file only.
        console_(line);
        if (error)
            console_(causeLine);
        // Entries written before the file opens are not kept for it.
        if (!initialized_ || !sink_)
            return;
        buffer_.append(line);
        if (error)
            buffer_.append(causeLine);
        if (stackTrace)
            buffer_.append(*stackTrace);
    } catch (...) {
        // Logging must never fail its caller; a console writer or allocation failure loses one entry.
    }
}

void FileLogger::initLogFile()
{
    try {
        if (logDir_.isEmpty())
            throw LogFileError{QStringLiteral("the application data folder is unknown")};
        if (!QDir().mkpath(logDir_))
            throw LogFileError{QStringLiteral("cannot create ") + logDir_};

        const QDir dir(logDir_);
        const QString current = dir.filePath(QLatin1String(kLogFileName));
        const QString old = dir.filePath(QLatin1String(kOldLogFileName));

        // Prune before rotating, so a generation rotated in this start-up is never pruned with it.
        if (const QFileInfo oldInfo(old); oldInfo.exists()) {
            const auto age = clock_->wallNow() - toWallTime(oldInfo.lastModified());
            // The cast drops part days, so an age of 47 hours counts as 1 day, and a file exactly
            // at the limit is kept.
            if (std::chrono::duration_cast<std::chrono::days>(age).count() > kPruneOldAfterDays)
                QFile::remove(old);
        }
        if (const QFileInfo currentInfo(current);
            currentInfo.exists() && currentInfo.size() > kRotateAboveBytes) {
            // QFile::rename refuses to overwrite, so the previous generation has to go first. A
            // failure here stops file logging before the current log is touched.
            if (QFile::exists(old) && !QFile::remove(old))
                throw LogFileError{QStringLiteral("cannot remove ") + old};
            if (!QFile::rename(current, old))
                throw LogFileError{QStringLiteral("cannot rename ") + current};
        }

        auto file = std::make_unique<QFile>(current);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
            throw LogFileError{file->errorString()};
        // The sink is set only after a successful open, and both it and the flag must be set
        // before the info call below, or that entry would miss the file.
        sink_ = std::move(file);
        initialized_ = true;
        flushTimer_.start();
        info(QStringLiteral("Logger initialized — file: ") + logFilePath());
    } catch (const LogFileError &failure) {
        console_(QStringLiteral("[LOGGER] Failed to init file logging: ") + failure.text);
    }
}

void FileLogger::flushBuffer()
{
    if (buffer_.isEmpty() || !sink_)
        return;
    // Joining puts newlines between entries and the last one closes the block, so "a" and "b"
    // become "a\nb\n" and the next flush starts on a fresh line.
    const QByteArray text = buffer_.join(QLatin1Char('\n')).toUtf8() + '\n';
    // Cleared before the write, so a failed write loses these lines instead of repeating them or
    // letting the buffer grow.
    buffer_.clear();
    // Local files take a few kilobytes per tick without blocking the event loop noticeably; a failed
    // write cannot be reported anywhere better than the console, which already has every line.
    sink_->write(text);
    sink_->flush();
}

void FileLogger::dispose()
{
    // The order matters: the final flush needs the sink still open, and resetting it afterwards
    // makes write skip the buffer.
    flushTimer_.stop();
    flushBuffer();
    if (sink_) {
        sink_->close();
        sink_.reset();
    }
}

} // namespace orvane
