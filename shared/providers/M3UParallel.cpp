/*
 * Shares out indices through an atomic counter: each runner, the calling thread and up to count −
 * 1 pool tasks, takes the next index until none are left, and a mutex-guarded tally of finished
 * items wakes the caller once it reaches `count`. The state is held by a shared pointer, so a pool
 * task that starts after all work is done still finds it, draws an index past the end and returns.
 */
#include "shared/providers/M3UParallel.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <memory>

void M3UParallel::forEach(QThreadPool *pool, int count, const std::function<void(int)> &work)
{
    if (count <= 0)
        return;
    if (!pool || count == 1) {
        for (int i = 0; i < count; ++i)
            work(i);
        return;
    }
    struct State
    {
        std::atomic<int> next { 0 };
        int finished = 0;
        int count = 0;
        QMutex mutex;
        QWaitCondition allDone;
        std::function<void(int)> work;
    };
    auto state = std::make_shared<State>();
    state->count = count;
    state->work = work;
    auto run = [state] {
        for (;;) {
            const int index = state->next.fetch_add(1);
            if (index >= state->count)
                return;
            state->work(index);
            QMutexLocker lock(&state->mutex);
            if (++state->finished == state->count)
                state->allDone.wakeAll();
        }
    };
    const int helpers = qMin(count - 1, pool->maxThreadCount());
    for (int h = 0; h < helpers; ++h)
        pool->start(run);
    run();
    QMutexLocker lock(&state->mutex);
    while (state->finished < state->count)
        state->allDone.wait(&state->mutex);
}
