/*
 * Tracks and toggles full screen for one window. setWindow follows the window's state changes, and
 * toggle asks the window to switch. stateChanged turns each real change into isFullScreenChanged
 * plus a notification on the notification centre.
 */
#include "WindowFullScreen.h"

#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"

WindowFullScreen::WindowFullScreen(QObject *parent)
    : WindowFullScreen(NotificationCenter::shared(), parent)
{ }

WindowFullScreen::WindowFullScreen(NotificationCenter &notifications, QObject *parent)
    : QObject(parent)
    , m_notifications(notifications)
{ }

void WindowFullScreen::setWindow(QWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    // Read from the window at once so isFullScreen is right before any state change arrives.
    m_fullScreen = window && (window->windowStates() & Qt::WindowFullScreen);
    if (window)
        connect(window, &QWindow::windowStateChanged, this, &WindowFullScreen::stateChanged);
    emit windowChanged();
    emit isFullScreenChanged();
}

void WindowFullScreen::toggle()
{
    if (!m_window)
        return;
    if (m_window->windowStates() & Qt::WindowFullScreen) {
        if (m_wasMaximized)
            m_window->showMaximized();
        else
            m_window->showNormal();
    } else {
        // Remembered only when entering full screen, so leaving restores the earlier maximised
        // state.
        m_wasMaximized = m_window->windowStates() & Qt::WindowMaximized;
        m_window->showFullScreen();
    }
}

void WindowFullScreen::stateChanged(Qt::WindowState state)
{
    const bool fullScreen = state == Qt::WindowFullScreen;
    // Repeated reports of the same state post nothing.
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    emit isFullScreenChanged();
    m_notifications.post(fullScreen ? NotificationNames::windowDidEnterFullScreen
                                    : NotificationNames::windowDidExitFullScreen);
}
