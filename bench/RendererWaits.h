#pragma once

// The moments a window's main thread spends waiting for its render thread
// to finish drawing the previous frame.
//
// With Qt Quick's threaded render loop the main thread hands each frame over
// at a synchronisation point, and it cannot do so while the render thread is
// still drawing the frame before. On a machine without a GPU the drawing is
// the software rasteriser's (tens of milliseconds for a full window), so a
// heartbeat on the main thread also counts that wait, though the main thread
// does nothing in it and no change of the program's own work shortens it.
// This records each wait: from the moment the main thread is done with a
// frame's animations and polish (`afterAnimating`, on the main thread, just
// before it asks for the synchronisation) to the moment the render thread
// starts the synchronisation (`beforeSynchronizing`, on the render thread).
// The synchronisation itself, during which the main thread is held while
// items hand their content over, is not a wait: it is the program's work.
//
// With a render loop on the main thread (`basic`, or the offscreen platform)
// both signals come on the main thread and nothing is recorded.

#include "EventWaits.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QQuickWindow>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <vector>

namespace BenchRenderer {

class RendererWaits
{
public:
    explicit RendererWaits(QQuickWindow *window)
    {
        QThread *mainThread = window->thread();
        QObject::connect(
            window, &QQuickWindow::afterAnimating, window, [this] { m_waitFrom.store(BenchEvents::steadyNs()); },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [this, mainThread] {
                const qint64 from = m_waitFrom.exchange(-1);
                if (from < 0 || QThread::currentThread() == mainThread)
                    return;
                const QMutexLocker lock(&m_mutex);
                m_waits.push_back({ from, BenchEvents::steadyNs() });
            },
            Qt::DirectConnection);
    }
    RendererWaits(const RendererWaits &) = delete;
    RendererWaits &operator=(const RendererWaits &) = delete;

    // How much of [fromNs, toNs] the main thread spent waiting; waits that
    // end by `toNs` are forgotten (the meter asks for its spans in order).
    qint64 takeWithin(qint64 fromNs, qint64 toNs)
    {
        const QMutexLocker lock(&m_mutex);
        qint64 waited = 0;
        for (const Wait &wait : m_waits)
            waited += std::max<qint64>(0, std::min(wait.to, toNs) - std::max(wait.from, fromNs));
        std::erase_if(m_waits, [toNs](const Wait &wait) { return wait.to <= toNs; });
        return waited;
    }

private:
    struct Wait
    {
        qint64 from;
        qint64 to;
    };
    std::atomic<qint64> m_waitFrom { -1 };
    QMutex m_mutex;
    std::vector<Wait> m_waits;
};

} // namespace BenchRenderer
