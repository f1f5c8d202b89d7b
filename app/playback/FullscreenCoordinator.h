#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QScreen>

// Puts a video surface into full-screen mode once for every new value of
// the screen's full-screen request counter. The surface shows its picture
// in a full-screen window on `screen` while `isFullScreen` holds; a screen
// leaves the mode with exitFullScreen().
//
// Main thread only; the mode is entered after the current event.
class FullscreenCoordinator : public QObject
{
    Q_OBJECT
    // The surface (its window tells the screen).
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    // False while the surface has nothing to show (the libvlc engine without
    // a media player): triggers are then ignored.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    // The screen's request counter; every new positive value is one request.
    Q_PROPERTY(int trigger READ trigger WRITE handleFullscreenTrigger NOTIFY triggerChanged)
    Q_PROPERTY(int lastHandledTrigger READ lastHandledTrigger NOTIFY lastHandledTriggerChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(QScreen *screen READ screen NOTIFY isFullScreenChanged)

public:
    explicit FullscreenCoordinator(QObject *parent = nullptr);

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    int trigger() const { return m_trigger; }
    int lastHandledTrigger() const { return m_lastHandledTrigger; }
    bool isFullScreen() const { return m_isFullScreen; }
    QScreen *screen() const { return m_screen; }

    // Acts on `trigger` when it is positive and not the last one handled:
    // enters full-screen mode after the current event.
    Q_INVOKABLE void handleFullscreenTrigger(int trigger);
    // Full-screen mode on the screen of the view's window, else the primary
    // screen; nothing when already in it or without any screen.
    Q_INVOKABLE void enterViewFullScreen();
    Q_INVOKABLE void exitFullScreen();

signals:
    void viewChanged();
    void activeChanged();
    void triggerChanged();
    void lastHandledTriggerChanged();
    void isFullScreenChanged();

private:
    QPointer<QQuickItem> m_view;
    bool m_active = true;
    int m_trigger = 0;
    int m_lastHandledTrigger = 0;
    bool m_isFullScreen = false;
    QPointer<QScreen> m_screen;
};
