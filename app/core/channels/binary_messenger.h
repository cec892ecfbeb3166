#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <utility>

namespace orvane {

namespace detail {
struct PendingReply;
} // namespace detail

// The one answer to one message. Move-only; `send` answers, and a reply destroyed without answering
// answers with empty bytes, so the sender always hears back once the reply is gone.
class BinaryReply
{
public:
    BinaryReply(BinaryReply &&other) noexcept = default;
    BinaryReply &operator=(BinaryReply &&) = delete;
    BinaryReply(const BinaryReply &) = delete;
    BinaryReply &operator=(const BinaryReply &) = delete;
    ~BinaryReply();

    // Answers with `reply`. Only the first answer counts; later calls do nothing.
    void send(QByteArray reply);

private:
    friend class BinaryMessenger;
    explicit BinaryReply(std::shared_ptr<detail::PendingReply> pending);

    std::shared_ptr<detail::PendingReply> pending_;
};

// One end of the in-process link between the app and the runner. A message sent on a channel name
// reaches the handler the other end installed for that name; its reply comes back as the result of
// `send`. Both directions are always asynchronous: a handler runs on a later turn of the event loop,
// never inside `send`, and the sender resumes on a later turn again, never inside `BinaryReply::send`.
// So neither side is ever re-entered from the other's call stack.
//
// Main thread only: everything happens on the Qt event loop of the application's main thread, which
// must exist while messages are in flight.
class BinaryMessenger
{
public:
    using Handler = std::function<void(QByteArray message, BinaryReply reply)>;

    // The app's end and the runner's end, each delivering to the other. Either may be destroyed first;
    // messages to a destroyed end are answered empty.
    static std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> createPair();

    BinaryMessenger(const BinaryMessenger &) = delete;
    BinaryMessenger &operator=(const BinaryMessenger &) = delete;

    // Delivers `message` to the other end's handler for `channel` and yields its reply. Empty bytes
    // mean nobody answered: no handler on that channel, the other end is gone, or the handler dropped
    // its reply. Resumes exactly once, even when either end is destroyed meanwhile.
    [[nodiscard]] QCoro::Task<QByteArray> send(QString channel, QByteArray message) const;

    // Installs the handler for messages arriving on `channel`, replacing any earlier one; an empty
    // handler removes it. A handler must not throw: one that does is reported as an uncaught error and
    // its reply answers empty.
    void setMessageHandler(const QString &channel, Handler handler);

private:
    BinaryMessenger() = default;

    void deliver(const QString &channel, QByteArray message, BinaryReply reply) const;

    std::weak_ptr<const BinaryMessenger> peer_;
    QHash<QString, Handler> handlers_;
};

} // namespace orvane
