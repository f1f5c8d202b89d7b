#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickWindow>

#include <atomic>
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
                if (m_synced)
                    m_swapped = true;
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

private:
    static bool spin(const std::function<bool()> &done, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return done();
    }

    std::atomic<bool> m_armed = false;
    std::atomic<bool> m_synced = false;
    std::atomic<bool> m_swapped = false;
};
