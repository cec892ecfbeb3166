/*
 * Queues coroutines for turns: a free queue is taken without suspending, otherwise the waiter is
 * stored until an earlier Turn is destroyed.
 */
#include "core/network/turn_queue.h"

#include <QTimer>

namespace orvane {

TurnQueue::Turn::Turn(std::shared_ptr<TurnQueue> queue)
    : queue_(std::move(queue))
{
}

TurnQueue::Turn::~Turn()
{
    // A moved-from Turn holds no queue, so each turn is passed on once.
    if (queue_)
        queue_->pass();
}

bool TurnQueue::Awaiter::await_ready() const noexcept
{
    if (queue_->taken_)
        return false;
    queue_->taken_ = true;
    return true;
}

void TurnQueue::Awaiter::await_suspend(std::coroutine_handle<> waiter)
{
    queue_->waiting_.push_back(waiter);
}

std::shared_ptr<TurnQueue> TurnQueue::create()
{
    std::shared_ptr<TurnQueue> queue(new TurnQueue());
    // Kept as a weak pointer, so the queue does not keep itself alive.
    queue->self_ = queue;
    return queue;
}

TurnQueue::Awaiter TurnQueue::take()
{
    return Awaiter(self_.lock());
}

void TurnQueue::pass()
{
    if (waiting_.empty()) {
        taken_ = false;
        return;
    }
    // The next taker resumes from the event loop, not inside the destructor of the turn it follows.
    const std::coroutine_handle<> next = waiting_.front();
    // taken_ stays true during the handover, so a newcomer cannot overtake the next waiter.
    waiting_.pop_front();
    QTimer::singleShot(0, [next] { next.resume(); });
}

} // namespace orvane
