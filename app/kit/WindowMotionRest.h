#pragma once

#include "MotionRest.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

// MotionRest fed with one window's events: its input, activation,
// visibility and exposure. `running` tells the window's endless decorative
// motions whether to run, `lookedAt` its motions that tell of work going
// on (EndlessMotion hands both to QML). Main thread.
class WindowMotionRest : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(bool lookedAt READ isLookedAt NOTIFY lookedAtChanged)

public:
    // The one of `window`, made on first use and kept as its child.
    static WindowMotionRest *of(QWindow *window);

    WindowMotionRest(QWindow *window, MotionRest::Clock clock, qint64 quietMs = MotionRest::defaultQuietMs);

    bool isRunning() const { return m_running; }
    bool isLookedAt() const { return m_lookedAt; }
    const MotionRest &rule() const { return m_rule; }

    // Something came on screen: the motions run for the quiet time.
    void wake();
    // Reads the window's state again and tells a change of `running`.
    void update();

signals:
    void runningChanged();
    void lookedAtChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> m_window;
    MotionRest m_rule;
    QTimer m_restTimer;
    bool m_running = false;
    bool m_lookedAt = false;
};
