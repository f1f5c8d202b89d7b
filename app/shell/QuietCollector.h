#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Runs the QML engine's garbage collector once the user has left the window
// alone for `quietMs` after a change of screen. Qt's collector stops the
// main thread for its whole run (15–20 ms once the sections are built) and
// starts when the script heap has doubled since its last run, wherever the
// main thread is then. Run while the user only looks at a screen, it
// leaves the heap room for the user's next switches instead of landing in
// one of them. Leaving the window alone: no key, click, wheel, touch or
// pointer move reaches it; what it draws meanwhile (a playing picture, a
// pulsing mark) does not count. Main thread.
class QuietCollector : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    using Collect = std::function<void()>;
    using Clock = std::function<qint64()>; // milliseconds, monotonic

    // Collects the engine this object was made by.
    explicit QuietCollector(QObject *parent = nullptr);
    QuietCollector(Collect collect, Clock clock, QObject *parent = nullptr);

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    int quietMs() const { return m_quietMs; }
    void setQuietMs(int ms);

    // Another screen is shown: a collection is due once the user leaves the
    // window alone.
    Q_INVOKABLE void screenChanged();
    // The user acted on the window.
    void userActed();
    // Collects when the window has been left alone long enough since the
    // last change and the last action, else waits for the rest of the time.
    void check();
    // Whether a collection is due and waits.
    bool isWaiting() const { return m_waiting; }

signals:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Collect m_collect;
    Clock m_clock;
    QPointer<QWindow> m_window;
    QTimer m_timer;
    int m_quietMs = 2000;
    bool m_waiting = false;
    qint64 m_changedMs = 0;
    qint64 m_actedMs = 0;
};
