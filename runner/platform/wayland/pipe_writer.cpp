#include "pipe_writer.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvane {

void PipeWriter::start(int fd, QByteArray data, QObject *parent, std::chrono::milliseconds limit)
{
    auto *writer = new PipeWriter(fd, std::move(data), parent, limit);
    writer->writeSome();
}

PipeWriter::PipeWriter(int fd, QByteArray data, QObject *parent, std::chrono::milliseconds limit)
    : QObject(parent)
    , fd_(fd)
    , data_(std::move(data))
    , notifier_(fd, QSocketNotifier::Write)
{
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    notifier_.setEnabled(false);
    connect(&notifier_, &QSocketNotifier::activated, this, &PipeWriter::writeSome);
    stall_.setSingleShot(true);
    stall_.setInterval(limit);
    connect(&stall_, &QTimer::timeout, this, &PipeWriter::finish);
}

PipeWriter::~PipeWriter()
{
    ::close(fd_);
}

void PipeWriter::writeSome()
{
    while (written_ < data_.size()) {
        const ssize_t n
            = ::write(fd_, data_.constData() + written_, static_cast<size_t>(data_.size() - written_));
        if (n > 0) {
            written_ += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // The reader has not caught up: go on when the pipe takes more, unless it stays full too long.
            notifier_.setEnabled(true);
            stall_.start();
            return;
        }
        break; // the reader went away (EPIPE) or the pipe broke
    }
    finish();
}

void PipeWriter::finish()
{
    notifier_.setEnabled(false);
    stall_.stop();
    deleteLater();
}

} // namespace orvane
