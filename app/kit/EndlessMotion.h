#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;
class WindowMotionRest;

// Attached to an item that carries an endless decorative motion:
//   SequentialAnimation on height { running: bar.EndlessMotion.running; loops: Animation.Infinite ... }
// `running` holds while the item is visible and its window's motions run
// (WindowMotionRest): shown, active, and within the quiet time after the
// user's last input or after something came on screen. The item coming on
// screen wakes its window's motions. While it is false the motion stands
// still on its last frame and the window draws nothing for it.
// `lookedAt`, for motions that tell of work going on (a spinner, an
// indeterminate bar), holds while the item is visible and its window shown
// and active, however long the user has left it alone.
class EndlessMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(EndlessMotion)
    QML_UNCREATABLE("EndlessMotion is an attached property")
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(bool lookedAt READ isLookedAt NOTIFY lookedAtChanged)

public:
    explicit EndlessMotion(QObject *attachee);

    static EndlessMotion *qmlAttachedProperties(QObject *object);

    bool isRunning() const { return m_running; }
    bool isLookedAt() const { return m_lookedAt; }

signals:
    void runningChanged();
    void lookedAtChanged();

private:
    void followWindow(QQuickWindow *window);
    void itemVisibilityChanged();
    void update();

    QPointer<QQuickItem> m_item;
    QPointer<WindowMotionRest> m_rest;
    QMetaObject::Connection m_restConnection;
    QMetaObject::Connection m_lookConnection;
    bool m_running = false;
    bool m_lookedAt = false;
};
