#pragma once

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Where the view models send work that must not run on the main thread
// (index reads and writes, catalogue files, list preparation, saves).
//
// `run` hands a function to the dispatcher and gives a task that resumes on
// the awaiting thread (the main thread for the view models) with the
// function's value (true for a function without one), or rethrows what it
// threw. The default dispatcher is
// Qt's global thread pool, user-initiated work ahead of utility work; tests
// install one that queues the jobs and runs them in the order they choose.
class BackgroundRunner
{
public:
    enum class Priority { userInitiated, utility };
    using Job = std::function<void()>;
    using Dispatch = std::function<void(Job job, Priority priority)>;

    // Empty: Qt's global thread pool.
    explicit BackgroundRunner(Dispatch dispatch = {});

    void post(Job job, Priority priority) const;

    template<typename F>
    auto run(Priority priority, F function) const -> QCoro::Task<
        std::conditional_t<std::is_void_v<std::invoke_result_t<F>>, bool, std::invoke_result_t<F>>>
    {
        using Value
            = std::conditional_t<std::is_void_v<std::invoke_result_t<F>>, bool, std::invoke_result_t<F>>;
        auto promise = std::make_shared<QPromise<Outcome<Value>>>();
        QFuture<Outcome<Value>> future = promise->future();
        promise->start();
        post(
            [promise, function = std::move(function)]() mutable {
                Outcome<Value> outcome;
                try {
                    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
                        function();
                        outcome.value = true;
                    } else {
                        outcome.value = function();
                    }
                } catch (...) {
                    outcome.error = std::current_exception();
                }
                promise->addResult(std::move(outcome));
                promise->finish();
            },
            priority);
        Outcome<Value> outcome = co_await future;
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        co_return std::move(*outcome.value);
    }

    // Hands `value` to a utility job that drops it, so that a large
    // catalogue is freed off the main thread.
    template<typename T> void release(T value) const
    {
        post([value = std::move(value)]() mutable { T dropped = std::move(value); }, Priority::utility);
    }

private:
    template<typename T> struct Outcome
    {
        std::optional<T> value;
        std::exception_ptr error;
    };

    Dispatch m_dispatch;
};
