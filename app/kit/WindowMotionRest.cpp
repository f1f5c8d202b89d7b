/*
 * Keeps one WindowMotionRest per window and feeds its MotionRest rule with the window's shown and
 * active state and with user input. update() asks the rule how long until rest, arms a single-shot
 * timer for that moment, and emits runningChanged or lookedAtChanged when a flag flips. It runs
 * after input, window state changes and timer expiry, so running turns false with no further
 * event.
 */
#include "WindowMotionRest.h"

#include "UserInput.h"

#include <QDeadlineTimer>
#include <QEvent>

#include <limits>

WindowMotionRest *WindowMotionRest::of(QWindow *window)
{
    if (!window)
        return nullptr;
    // Direct children only, so a rest belonging to some other child object is not reused.
    if (auto *rest = window->findChild<WindowMotionRest *>(QString(), Qt::FindDirectChildrenOnly))
        return rest;
    // Parented to the window, which then owns it.
    return new WindowMotionRest(window, [] { return QDeadlineTimer::current().deadline(); });
}

WindowMotionRest::WindowMotionRest(QWindow *window, MotionRest::Clock clock, qint64 quietMs)
    : QObject(window)
    , m_window(window)
    , m_rule(std::move(clock), quietMs)
{
    m_restTimer.setSingleShot(true);
    connect(&m_restTimer, &QTimer::timeout, this, &WindowMotionRest::update);
    connect(window, &QWindow::activeChanged, this, &WindowMotionRest::update);
    connect(window, &QWindow::visibilityChanged, this, &WindowMotionRest::update);
    connect(window, &QWindow::windowStateChanged, this, &WindowMotionRest::update);
    // Lets eventFilter see the window's input and exposure events.
    window->installEventFilter(this);
    // Sets the flags and the timer for the window's state at creation.
    update();
}

void WindowMotionRest::wake()
{
    m_rule.wake();
    update();
}

void WindowMotionRest::update()
{
    if (m_window) {
        // Visible alone is not enough: a window hidden behind others or minimised counts as not
        // shown.
        const bool shown = m_window->isVisible() && m_window->isExposed()
            && !(m_window->windowStates() & Qt::WindowMinimized);
        m_rule.setWindowState(shown, m_window->isActive());
    } else {
        m_rule.setWindowState(false, false);
    }
    const qint64 left = m_rule.msUntilRest();
    if (left > 0)
        m_restTimer.start(int(qMin<qint64>(left, std::numeric_limits<int>::max())));
    else
        m_restTimer.stop();
    const bool running = left > 0;
    const bool lookedAt = m_rule.isLookedAt();
    // Both flags are stored before either signal, so a handler reads consistent values.
    const bool runningChanges = running != m_running;
    const bool lookedAtChanges = lookedAt != m_lookedAt;
    m_running = running;
    m_lookedAt = lookedAt;
    if (runningChanges)
        emit runningChanged();
    if (lookedAtChanges)
        emit lookedAtChanged();
}

bool WindowMotionRest::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (isUserInput(event->type()))
            wake();
        else if (event->type() == QEvent::Expose || event->type() == QEvent::Hide || event->type() == QEvent::Show)
            update();
    }
    // Events pass on unchanged; the filter only observes.
    return QObject::eventFilter(watched, event);
}
