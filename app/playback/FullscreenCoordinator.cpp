/*
 * Turns each new positive value of a request counter into one deferred full-screen entry, but only
 * while active and only when the value differs from the last one handled. Entry picks the screen
 * of the view's window, else the primary screen. It publishes that screen before raising the
 * isFullScreen flag. exitFullScreen clears only the flag, and `screen` keeps its last value.
 */
#include "app/playback/FullscreenCoordinator.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

FullscreenCoordinator::FullscreenCoordinator(QObject *parent)
    : QObject(parent)
{ }

void FullscreenCoordinator::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged();
}

void FullscreenCoordinator::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

void FullscreenCoordinator::handleFullscreenTrigger(int trigger)
{
    // The counter is stored and announced even when inactive or already handled, so a binding
    // always reads the latest value; the check below alone decides whether it is acted on.
    if (m_trigger != trigger) {
        m_trigger = trigger;
        emit triggerChanged();
    }
    if (!m_active || trigger <= 0 || trigger == m_lastHandledTrigger)
        return;
    m_lastHandledTrigger = trigger;
    emit lastHandledTriggerChanged();
    // A zero-delay single shot runs entry after the current event; a second request arriving
    // before then is absorbed by the m_isFullScreen check in enterViewFullScreen.
    QTimer::singleShot(0, this, &FullscreenCoordinator::enterViewFullScreen);
}

void FullscreenCoordinator::enterViewFullScreen()
{
    if (m_isFullScreen)
        return;
    QScreen *screen = m_view && m_view->window() ? m_view->window()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Set before the flag because `screen` shares isFullScreenChanged as its notify signal, so
    // listeners reading it on that signal see the new screen.
    m_screen = screen;
    m_isFullScreen = true;
    emit isFullScreenChanged();
}

void FullscreenCoordinator::exitFullScreen()
{
    if (!m_isFullScreen)
        return;
    m_isFullScreen = false;
    emit isFullScreenChanged();
}
