#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <optional>

namespace orvane {

// Reads what another client writes into a pipe (the content of a clipboard offer) until it closes the
// pipe, a chunk whenever there is more, without blocking the main thread.
class PipeReader final : public QObject
{
    Q_OBJECT

public:
    // At most `maxBytes` of what arrives on `fd` (which it closes), or nothing when the writer neither
    // finishes nor passes `maxBytes` within `limit`. Reading stops early once `maxBytes` is passed; the
    // answer then holds `maxBytes` + 1 bytes, enough to tell it was longer.
    static QCoro::Task<std::optional<QByteArray>> readAll(int fd, qsizetype maxBytes,
                                                          std::chrono::milliseconds limit);

    ~PipeReader() override;

signals:
    void finished();

private:
    PipeReader(int fd, qsizetype maxBytes, std::chrono::milliseconds limit);

    void readSome();
    void finish(std::optional<QByteArray> result);

    int fd_ = -1;
    qsizetype maxBytes_ = 0;
    QByteArray content_;
    QSocketNotifier notifier_;
    QTimer limit_;
    bool finished_ = false;
    std::optional<QByteArray> result_;
};

} // namespace orvane
