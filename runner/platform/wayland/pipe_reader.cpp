/*
 * Collects a pipe's content inside a coroutine. readAll keeps the reader in its own frame, so
 * leaving it closes the descriptor. End of file, too much data, a read error and the timer all end
 * in finish, which stores the result and wakes the waiter.
 */
#include "pipe_reader.h"

#include <QCoroSignal>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvane {

QCoro::Task<std::optional<QByteArray>> PipeReader::readAll(int fd, qsizetype maxBytes,
                                                           std::chrono::milliseconds limit)
{
    PipeReader reader(fd, maxBytes, limit);
    // Data may already be waiting; if this read finishes the job, the signal has already gone out,
    // so awaiting it would miss it.
    reader.readSome();
    // The reader's own timer bounds the wait.
    if (!reader.finished_)
        co_await qCoro(&reader, &PipeReader::finished);
    co_return reader.result_;
}

PipeReader::PipeReader(int fd, qsizetype maxBytes, std::chrono::milliseconds limit)
    : fd_(fd)
    , maxBytes_(maxBytes)
    , notifier_(fd, QSocketNotifier::Read)
{
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    connect(&notifier_, &QSocketNotifier::activated, this, &PipeReader::readSome);
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    // Started once and not renewed by new chunks, so it limits the whole transfer.
    limit_.start(limit);
}

PipeReader::~PipeReader()
{
    notifier_.setEnabled(false);
    ::close(fd_);
}

void PipeReader::readSome()
{
    std::array<char, 4096> buffer{};
    while (!finished_) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n > 0) {
            content_.append(buffer.data(), n);
            // With maxBytes 10, exactly 10 bytes are still accepted, while a 4096-byte chunk is
            // cut to 11.
            if (content_.size() > maxBytes_)
                finish(content_.left(maxBytes_ + 1));
        } else if (n == 0) {
            finish(content_);
        } else if (errno != EINTR) {
            // EAGAIN: the rest comes with the next notification; anything else ends the transfer.
            if (errno != EAGAIN)
                finish(std::nullopt);
            return;
        }
    }
}

void PipeReader::finish(std::optional<QByteArray> result)
{
    if (finished_)
        return;
    finished_ = true;
    // Stored before the signal, since the waiter reads it on waking.
    result_ = std::move(result);
    notifier_.setEnabled(false);
    limit_.stop();
    emit finished();
}

} // namespace orvane
