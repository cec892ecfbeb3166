#include "core/channels/binary_messenger.h"

#include "core/errors/uncaught_errors.h"

#include <QCoreApplication>

#include <coroutine>
#include <optional>

namespace orvane {

namespace detail {

// What the sender and the replier of one message share: the answer once given, and the sender's
// coroutine while it waits for it. Either side may go away first; whoever is left holds this.
struct PendingReply
{
    std::optional<QByteArray> answer;
    std::coroutine_handle<> waiter;
};

} // namespace detail

namespace {

using detail::PendingReply;

// Runs `work` on a later turn of the main thread's event loop.
template<typename Work>
void post(Work work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

// Records the answer and resumes the waiting sender from the event loop, so the sender never runs inside
// the replier's call stack (or inside the destructor of whatever held the reply). Called once per message:
// only one BinaryReply ever holds a PendingReply, and it lets go of it when it answers.
void answer(std::shared_ptr<PendingReply> pending, QByteArray bytes)
{
    pending->answer = std::move(bytes);
    // Without an application there is no event loop left to resume anyone on.
    if (!QCoreApplication::instance())
        return;
    post([pending = std::move(pending)] {
        // Taking the handle out first makes a second resumption impossible.
        if (const auto waiter = std::exchange(pending->waiter, nullptr))
            waiter.resume();
    });
}

// Suspends the sender until its reply is answered.
class ReplyAwaiter
{
public:
    explicit ReplyAwaiter(std::shared_ptr<PendingReply> pending)
        : pending_(std::move(pending))
    {
    }
    ReplyAwaiter(ReplyAwaiter &&) noexcept = default;
    ReplyAwaiter &operator=(ReplyAwaiter &&) = delete;
    // Should the suspended sender's frame be destroyed without resuming, the answer must not resume it.
    ~ReplyAwaiter()
    {
        if (pending_)
            pending_->waiter = nullptr;
    }

    bool await_ready() const noexcept { return pending_->answer.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { pending_->waiter = waiter; }
    QByteArray await_resume() const { return std::move(*pending_->answer); }

private:
    std::shared_ptr<PendingReply> pending_;
};

} // namespace

BinaryReply::BinaryReply(std::shared_ptr<detail::PendingReply> pending)
    : pending_(std::move(pending))
{
}

BinaryReply::~BinaryReply()
{
    if (pending_)
        answer(std::move(pending_), {});
}

void BinaryReply::send(QByteArray reply)
{
    if (pending_)
        answer(std::exchange(pending_, nullptr), std::move(reply));
}

std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> BinaryMessenger::createPair()
{
    // The constructor is private (an end only makes sense as half of a pair), so no make_shared.
    std::shared_ptr<BinaryMessenger> app(new BinaryMessenger);
    std::shared_ptr<BinaryMessenger> runner(new BinaryMessenger);
    app->peer_ = runner;
    runner->peer_ = app;
    return {std::move(app), std::move(runner)};
}

QCoro::Task<QByteArray> BinaryMessenger::send(QString channel, QByteArray message) const
{
    auto pending = std::make_shared<PendingReply>();
    // Only the weak link to the other end goes along: this end may be destroyed while the message waits.
    post([peer = peer_, channel = std::move(channel), message = std::move(message),
          reply = BinaryReply(pending)]() mutable {
        if (const auto receiver = peer.lock())
            receiver->deliver(channel, std::move(message), std::move(reply));
    });
    co_return co_await ReplyAwaiter(std::move(pending));
}

void BinaryMessenger::setMessageHandler(const QString &channel, Handler handler)
{
    if (handler)
        handlers_.emplace(channel, std::move(handler));
    else
        handlers_.remove(channel);
}

void BinaryMessenger::deliver(const QString &channel, QByteArray message, BinaryReply reply) const
{
    const auto found = handlers_.constFind(channel);
    if (found == handlers_.cend())
        return; // dropping the reply answers empty: nobody listens here
    // A copy, because the handler may replace or remove itself while it runs.
    const Handler handler = found.value();
    try {
        handler(std::move(message), std::move(reply));
    } catch (...) {
        UncaughtErrors::report(std::current_exception(), QStringLiteral("messageHandler(%1)").arg(channel));
    }
}

} // namespace orvane
