/*
 * Reports when a frame rendered after arm() reaches the screen. arm starts a numbered round and
 * requests an update. afterSynchronizing records that round on the render thread, and frameSwapped
 * queues finish back to this object's thread. The single-shot fallback timer (1000 ms by default)
 * finishes the round if no frame comes. finish ignores stale rounds.
 */
#include "NextFrameWatch.h"

NextFrameWatch::NextFrameWatch(QObject *parent)
    : QObject(parent)
{
    m_fallback.setSingleShot(true);
    m_fallback.setInterval(1000);
    connect(&m_fallback, &QTimer::timeout, this, [this] { finish(m_round); });
}

void NextFrameWatch::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    disconnect(m_synchronized);
    disconnect(m_swapped);
    m_window = window;
    if (window) {
        // Both come on the render thread with the threaded render loop.
        m_synchronized = connect(
            window, &QQuickWindow::afterSynchronizing, this,
            [this] { m_synchronizedRound = m_waitingRound.load(); }, Qt::DirectConnection);
        m_swapped = connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                // exchange(0) lets each synchronized round trigger at most one finish. A swap with
                // no recorded round does nothing.
                const quint64 round = m_synchronizedRound.exchange(0);
                if (round != 0)
                    QMetaObject::invokeMethod(this, [this, round] { finish(round); }, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }
    emit windowChanged();
}

void NextFrameWatch::setFallbackMs(int ms)
{
    if (m_fallback.interval() == ms)
        return;
    m_fallback.setInterval(ms);
    emit fallbackMsChanged();
}

void NextFrameWatch::arm()
{
    if (m_armed)
        return;
    m_armed = true;
    // m_round only grows, so a queued finish or timeout from an earlier arming no longer matches.
    m_waitingRound = ++m_round;
    m_fallback.start();
    if (m_window)
        m_window->update();
    emit armedChanged();
}

void NextFrameWatch::disarm()
{
    if (!m_armed)
        return;
    m_armed = false;
    m_waitingRound = 0;
    m_fallback.stop();
    emit armedChanged();
}

void NextFrameWatch::finish(quint64 round)
{
    if (!m_armed || round != m_round)
        return;
    disarm();
    emit frameShown();
}
