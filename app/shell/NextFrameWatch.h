#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <atomic>

// Tells, on the main thread, when the first frame that shows what changed
// before arm() has been swapped. With the threaded render loop the render
// thread may still be swapping a frame synchronised before the change, so
// only a frame synchronised after arm() counts. A window that shows no
// frame (hidden, minimised) still gets the signal once `fallbackMs` have
// passed, so whoever waits on it is never held indefinitely.
class NextFrameWatch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool armed READ armed NOTIFY armedChanged)
    Q_PROPERTY(int fallbackMs READ fallbackMs WRITE setFallbackMs NOTIFY fallbackMsChanged)

public:
    explicit NextFrameWatch(QObject *parent = nullptr);

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    bool armed() const { return m_armed; }
    int fallbackMs() const { return m_fallback.interval(); }
    void setFallbackMs(int ms);

    // Waits for the next frame synchronised from now on; arming again while
    // armed keeps waiting for the same frame.
    Q_INVOKABLE void arm();
    // Stops waiting: no signal for the frame waited for.
    Q_INVOKABLE void disarm();

signals:
    // That frame is on screen (or the fallback time passed without one).
    void frameShown();
    void windowChanged();
    void armedChanged();
    void fallbackMsChanged();

private:
    void finish(quint64 round);

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_synchronized;
    QMetaObject::Connection m_swapped;
    QTimer m_fallback;
    bool m_armed = false;
    // Each arm() starts a round; the render thread reports the round it saw
    // synchronised and swapped, so a late report of a disarmed round is
    // ignored.
    quint64 m_round = 0;
    std::atomic<quint64> m_waitingRound = 0;
    std::atomic<quint64> m_synchronizedRound = 0;
};
