#pragma once

#include <coroutine>
#include <deque>
#include <memory>

namespace orvane {

// Lets coroutines take turns, first come first served: `co_await queue.take()` resumes when every earlier
// taker has let its turn go; the returned Turn lets it go when destroyed. Single-threaded (the event loop).
class TurnQueue
{
public:
    class Turn
    {
    public:
        explicit Turn(std::shared_ptr<TurnQueue> queue);
        Turn(Turn &&other) noexcept = default;
        Turn &operator=(Turn &&) = delete;
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn();

    private:
        std::shared_ptr<TurnQueue> queue_;
    };

    class Awaiter
    {
    public:
        explicit Awaiter(std::shared_ptr<TurnQueue> queue)
            : queue_(std::move(queue))
        {
        }
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        Turn await_resume() { return Turn(std::move(queue_)); }

    private:
        std::shared_ptr<TurnQueue> queue_;
    };

    // The queue is shared by the turns it hands out, so it outlives them.
    static std::shared_ptr<TurnQueue> create();

    Awaiter take();

private:
    TurnQueue() = default;
    void pass();

    std::weak_ptr<TurnQueue> self_;
    bool taken_ = false;
    std::deque<std::coroutine_handle<>> waiting_;
};

} // namespace orvane
