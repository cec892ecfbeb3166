/*
 * Asks sway for its configuration over a local socket and returns the text. loadedConfig() awaits
 * exchange(), which sends one request and gathers bytes until the header and the payload it
 * announces are complete, then has SwayConfigAnswer decode that payload. One deadline spans
 * connecting and reading together.
 */
#include "platform/wayland/sway_config_reader.h"

#include "core/logging/app_logger.h"
#include "platform/wayland/i3_ipc_frame.h"
#include "platform/wayland/sway_config_answer.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <qcorolocalsocket.h>

namespace orvane {

namespace {

// QDeadlineTimer reports -1 for a deadline that never expires; the clamp turns that into 0, so no
// wait gets a negative time.
std::chrono::milliseconds remaining(const QDeadlineTimer &deadline)
{
    return std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0));
}

} // namespace

SwayConfigReader::SwayConfigReader(QString socketPath, std::shared_ptr<AppLogger> logger,
                                   std::chrono::milliseconds bound)
    : socketPath_(std::move(socketPath))
    , logger_(std::move(logger))
    , bound_(bound)
{
}

QCoro::Task<std::optional<QString>> SwayConfigReader::loadedConfig()
{
    // exchange() has already logged its own failure, so an empty result passes on silently and the
    // reason appears once.
    const std::optional<QByteArray> payload = co_await exchange();
    if (!payload)
        co_return std::nullopt;
    std::optional<QString> config = SwayConfigAnswer::decode(*payload);
    if (!config)
        logFailure(QStringLiteral("the answer is not GET_CONFIG's JSON object"));
    co_return config;
}

// The reader must outlive this task, which uses its members again after the waits.
QCoro::Task<std::optional<QByteArray>> SwayConfigReader::exchange()
{
    const QDeadlineTimer deadline(bound_);
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    // A Unix socket that is missing or refuses fails at once, with no state change to wait for.
    if (socket.state() == QLocalSocket::UnconnectedState) {
        logFailure(QStringLiteral("no connection: ") + socket.errorString());
        co_return std::nullopt;
    }
    const bool connected = co_await qCoro(socket).waitForConnected(remaining(deadline));
    if (!connected) {
        logFailure(QStringLiteral("no connection within %1 ms: ").arg(bound_.count()) + socket.errorString());
        co_return std::nullopt;
    }
    socket.write(I3IpcFrame::encode(I3IpcFrame::kGetConfig));

    QByteArray answer;
    while (true) {
        answer += socket.readAll();
        if (const auto header = I3IpcFrame::header(answer)) {
            // Checked before the payload is gathered, so a garbled length cannot keep the buffer
            // growing: 16777216 bytes pass, one more is refused.
            if (header->type != I3IpcFrame::kGetConfig || header->payloadLength > kMaxPayload) {
                logFailure(QStringLiteral("a header of type %1 announcing %2 bytes")
                               .arg(header->type)
                               .arg(header->payloadLength));
                co_return std::nullopt;
            }
            // With i3-ipc's 14-byte header and a payload of 3000 bytes, the answer is whole at
            // 3014 bytes; anything beyond is left out.
            const qsizetype end = I3IpcFrame::kHeaderSize + qsizetype(header->payloadLength);
            if (answer.size() >= end)
                co_return answer.mid(I3IpcFrame::kHeaderSize, header->payloadLength);
        } else if (answer.size() >= I3IpcFrame::kHeaderSize) {
            logFailure(QStringLiteral("the answer does not start with i3-ipc's magic"));
            co_return std::nullopt;
        }
        // Tested after reading, so an answer that arrived whole just before the close still
        // counts.
        if (socket.state() != QLocalSocket::ConnectedState) {
            logFailure(
                QStringLiteral("the connection closed after %1 bytes of the answer").arg(answer.size()));
            co_return std::nullopt;
        }
        if (deadline.hasExpired()) {
            logFailure(QStringLiteral("no whole answer within %1 ms (%2 bytes came)")
                           .arg(bound_.count())
                           .arg(answer.size()));
            co_return std::nullopt;
        }
        // The result can be ignored: the next pass judges by the bytes, the socket's state and the
        // deadline.
        co_await qCoro(socket).waitForReadyRead(remaining(deadline));
    }
}

void SwayConfigReader::logFailure(const QString &reason) const
{
    logger_->warning(QStringLiteral("Could not read sway's configuration over ") + socketPath_, reason);
}

} // namespace orvane
