#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>

namespace orvane {

// Writes one piece of data into a pipe another client reads (a clipboard fetch), a chunk whenever the
// pipe takes more, and closes it when done, when the reader goes away, or when the reader stops reading
// for `limit`. It deletes itself then; the main thread never waits on the reader.
class PipeWriter final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kStallLimit{5000};

    // Takes `fd` over; the writer lives until it has finished with it.
    static void start(int fd, QByteArray data, QObject *parent,
                      std::chrono::milliseconds limit = kStallLimit);

private:
    PipeWriter(int fd, QByteArray data, QObject *parent, std::chrono::milliseconds limit);
    ~PipeWriter() override;

    void writeSome();
    void finish();

    int fd_ = -1;
    QByteArray data_;
    qsizetype written_ = 0;
    QSocketNotifier notifier_;
    QTimer stall_;
};

} // namespace orvane
