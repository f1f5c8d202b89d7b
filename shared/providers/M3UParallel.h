#pragma once

#include <functional>

class QThreadPool;

namespace M3UParallel {

// Runs work(0) .. work(count - 1) on the pool's threads and on the calling
// one, and returns when all are done. The calling thread takes work too and
// then waits only for work that has started, so it never waits for a pool
// thread busy elsewhere (calling it from a pool thread is safe). Without a
// pool, or for one item, everything runs on the calling thread.
void forEach(QThreadPool *pool, int count, const std::function<void(int)> &work);

} // namespace M3UParallel
