/*
 * Collects QML garbage once the window has been left alone. screenChanged() marks a collection as
 * due and starts a single-shot timer. The window's event filter stamps each user input through
 * userActed(). On each timeout, check() measures quiet time from the later of the two stamps and
 * either rearms for the remainder or collects and clears the due flag.
 */
#include "QuietCollector.h"

#include "app/kit/UserInput.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QQmlEngine>

#include <algorithm>

QuietCollector::QuietCollector(QObject *parent)
    : QuietCollector(Collect(), [] { return QDeadlineTimer::current().deadline(); }, parent)
{
    // qmlEngine is looked up at each collection, so an object not made by a QML engine collects
    // nothing.
    m_collect = [this] {
        if (QQmlEngine *engine = qmlEngine(this))
            engine->collectGarbage();
    };
}

QuietCollector::QuietCollector(Collect collect, Clock clock, QObject *parent)
    : QObject(parent)
    , m_collect(std::move(collect))
    , m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QuietCollector::check);
}

void QuietCollector::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
    emit windowChanged();
}

void QuietCollector::setQuietMs(int ms)
{
    m_quietMs = ms;
}

void QuietCollector::screenChanged()
{
    // A timer that is already running is left alone, because check() reads the newest change stamp
    // and waits out the rest.
    m_waiting = true;
    m_changedMs = m_clock();
    if (!m_timer.isActive())
        m_timer.start(m_quietMs);
}

void QuietCollector::userActed()
{
    m_actedMs = m_clock();
}

void QuietCollector::check()
{
    if (!m_waiting)
        return;
    // Example: quietMs is 2000, the change came at 10000 and input at 11500. A timeout at 12000
    // gives quietFor 500, so the timer waits 1500 more.
    const qint64 quietFor = m_clock() - std::max(m_changedMs, m_actedMs);
    if (quietFor < m_quietMs) {
        m_timer.start(int(m_quietMs - quietFor));
        return;
    }
    m_waiting = false;
    if (m_collect)
        m_collect();
}

bool QuietCollector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && isUserInput(event->type()))
        userActed();
    return QObject::eventFilter(watched, event);
}
