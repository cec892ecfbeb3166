#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QThreadPool>

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

namespace orvane {

// One thread of its own that runs jobs one at a time in the order they were given, for work that must
// stay off the UI thread and in sequence (an SQLite connection belongs to the thread that opened it).
// A job's result, or what it threw, comes back on the thread that awaited it.
class SerialWorker
{
public:
    SerialWorker();
    // Runs the jobs already given, then ends the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    template<typename R>
    QCoro::Task<R> run(std::function<R()> job)
    {
        // Built here rather than inside the co_await: g++ 12 destroys a temporary there twice.
        JobAwaiter<R> awaiter(pool_, std::move(job));
        co_return co_await awaiter;
    }

    // Runs `job` on the worker thread and returns once it has run; for tear-down only.
    void runAndWait(const std::function<void()> &job);

private:
    template<typename R>
    class JobAwaiter
    {
    public:
        JobAwaiter(QThreadPool &pool, std::function<R()> job)
            : pool_(pool)
            , job_(std::move(job))
        {
        }

        bool await_ready() const noexcept { return false; }

        void await_suspend(std::coroutine_handle<> waiting)
        {
            // The awaiter lives in the waiting coroutine's frame, which stays until it is resumed.
            QObject *home = resumeContext();
            pool_.start([this, waiting, home = QPointer<QObject>(home)] {
                try {
                    if constexpr (std::is_void_v<R>) {
                        job_();
                        outcome_.emplace();
                    } else {
                        outcome_.emplace(job_());
                    }
                } catch (...) {
                    error_ = std::current_exception();
                }
                QMetaObject::invokeMethod(
                    home.data(), [waiting] { waiting.resume(); }, Qt::QueuedConnection);
            });
        }

        R await_resume()
        {
            if (error_)
                std::rethrow_exception(error_);
            if constexpr (!std::is_void_v<R>)
                return std::move(*outcome_);
        }

    private:
        using Value = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

        QThreadPool &pool_;
        std::function<R()> job_;
        std::optional<Value> outcome_;
        std::exception_ptr error_;
    };

    // An object of the awaiting thread that outlives every job: results are delivered through its
    // event queue.
    static QObject *resumeContext();

    QThreadPool pool_;
};

} // namespace orvane
