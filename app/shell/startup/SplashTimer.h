#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Decides when the splash is done: `finished` fires exactly once, a fixed
// time after the splash first comes on screen, whatever its animations do.
// The scheduler is injectable so tests decide when time passes. Main thread.
class SplashTimer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY finished)
    Q_PROPERTY(int durationMs READ durationMs CONSTANT)

public:
    // Calls `action` once, `delayMs` from now, on the main thread.
    using Scheduler = std::function<void(int delayMs, QObject *context, std::function<void()> action)>;

    static constexpr int defaultDurationMs = 3000;

    // Without a scheduler a single-shot Qt timer is used.
    explicit SplashTimer(
        Scheduler scheduler = {}, int durationMs = defaultDurationMs, QObject *parent = nullptr);

    bool isFinished() const { return m_finished; }
    int durationMs() const { return m_durationMs; }

    // The splash came on screen. Only the first call starts the time; the
    // scheduled end cannot be cancelled except by destroying the timer.
    Q_INVOKABLE void start();

signals:
    void finished();

private:
    void finish();

    Scheduler m_scheduler;
    int m_durationMs;
    bool m_started = false;
    bool m_finished = false;
};
