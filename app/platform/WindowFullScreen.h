#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

class NotificationCenter;

// Full screen for a window (the main window): `toggle()` asks the window
// manager for its full-screen state or back, and every real change of that
// state is announced on the notification centre as
// "NSWindowDidEnterFullScreenNotification" or
// "NSWindowDidExitFullScreenNotification", which the players follow.
// A window that was maximised before returns maximised.
class WindowFullScreen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY isFullScreenChanged)

public:
    explicit WindowFullScreen(QObject *parent = nullptr);
    explicit WindowFullScreen(NotificationCenter &notifications, QObject *parent = nullptr);

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    bool isFullScreen() const { return m_fullScreen; }

    Q_INVOKABLE void toggle();

signals:
    void windowChanged();
    void isFullScreenChanged();

private:
    void stateChanged(Qt::WindowState state);

    NotificationCenter &m_notifications;
    QPointer<QWindow> m_window;
    bool m_fullScreen = false;
    bool m_wasMaximized = false;
};
