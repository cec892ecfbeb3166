#pragma once

#include "core/logging/app_logger.h"
#include "core/logging/console_output.h"
#include "core/utils/clock.h"

#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace orvane {

// Writes every entry to the console at once and, once the log file is open, to
// <app data>/logs/orvane.log in one joined write every 200 ms. The file is opened on the event loop
// after construction, so entries made before that reach the console only.
class FileLogger final
    : public QObject
    , public AppLogger
{
    Q_OBJECT

public:
    using ConsoleWriter = std::function<void(const QString &line)>;

    static constexpr qint64 kRotateAboveBytes = 2 * 1024 * 1024;
    static constexpr int kPruneOldAfterDays = 7; // the old generation goes once it is 8 whole days old
    static constexpr std::chrono::milliseconds kFlushInterval{200};

    // Debug entries carry what the user dictated; they are written only when the user asks for them.
    static constexpr auto kDebugVariable = "ORVANE_LOG_DEBUG";
    // True when the environment variable kDebugVariable is "1".
    static bool debugRequested();

    // `appDataDir` empty means the platform could not say where application data lives. With
    // `debugEnabled` false, debug entries are dropped (neither console nor file).
    FileLogger(QString appDataDir, std::shared_ptr<const Clock> clock,
               ConsoleWriter console = writeConsoleLine, bool debugEnabled = debugRequested());
    ~FileLogger() override;

    void debug(const QString &message) override;
    void info(const QString &message) override;
    void warning(const QString &message, const std::optional<QString> &error = std::nullopt,
                 const std::optional<QString> &stackTrace = std::nullopt) override;
    void error(const QString &message, const std::optional<QString> &error = std::nullopt,
               const std::optional<QString> &stackTrace = std::nullopt) override;

    // Writes what is buffered and closes the file; later entries reach the console only.
    void dispose();

    bool isInitialized() const { return initialized_; }
    QString logFilePath() const;

private:
    void write(const char *level, const QString &message, const std::optional<QString> &error,
               const std::optional<QString> &stackTrace);
    void initLogFile();
    void flushBuffer();

    QString logDir_;
    std::shared_ptr<const Clock> clock_;
    ConsoleWriter console_;
    const bool debugEnabled_;
    std::unique_ptr<QFile> sink_;
    bool initialized_ = false;
    QStringList buffer_;
    QTimer flushTimer_;
};

} // namespace orvane
