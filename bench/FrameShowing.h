#pragma once

#include "EventWaits.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickWindow>

#include <atomic>
#include <chrono>
#include <functional>

// Tells when a frame showing a change has reached the screen. With the
// threaded render loop the render thread may still be swapping a frame
// synchronised before the change, so only a frame synchronised after it
// counts.
class FrameShowing
{
public:
    explicit FrameShowing(QQuickWindow &window)
    {
        QObject::connect(
            &window, &QQuickWindow::afterSynchronizing, &window,
            [this] {
                if (m_armed)
                    m_synced = true;
            },
            Qt::DirectConnection);
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [this] {
                if (m_synced && !m_swapped) {
                    m_swappedAt = steadyNs();
                    m_swapped = true;
                }
            },
            Qt::DirectConnection);
    }

    // Waits (running events) until `present` holds, then for the first frame
    // synchronised after that; false when either did not come within `ms`.
    bool waitFor(const std::function<bool()> &present, int ms = 5000)
    {
        m_armed = false;
        m_synced = false;
        m_swapped = false;
        if (!spin(present, ms))
            return false;
        m_armed = true;
        const bool shown = spin([this] { return m_swapped.load(); }, ms);
        m_armed = false;
        return shown;
    }

    // When the frame that ended the last successful waitFor was swapped, on
    // the steady clock of steadyNs(): the main thread may notice it only
    // after other work queued meanwhile.
    qint64 swappedAtNs() const { return m_swappedAt; }

    static qint64 steadyNs()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    static bool spin(const std::function<bool()> &done, int ms)
    {
        return BenchEvents::waitUntil(done, ms);
    }

    std::atomic<bool> m_armed = false;
    std::atomic<bool> m_synced = false;
    std::atomic<bool> m_swapped = false;
    std::atomic<qint64> m_swappedAt = 0;
};
