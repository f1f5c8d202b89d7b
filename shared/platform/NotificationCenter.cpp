/*
 * Gives the process one object, made on first use and never destroyed, that emits posted(). The
 * signal is emitted directly when post is called on that object's thread, else through a queued
 * call.
 */
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

NotificationCenter &NotificationCenter::shared()
{
    // When an application exists, it is moved to the application's thread so that queued posts run
    // on that event loop; without one it stays on the thread that created it.
    static NotificationCenter *center = [] {
        auto *c = new NotificationCenter;
        // Created on first use, possibly on a worker: it belongs to the main thread.
        if (QCoreApplication *app = QCoreApplication::instance())
            c->moveToThread(app->thread());
        return c;
    }();
    return *center;
}

NotificationCenter::NotificationCenter(QObject *parent)
    : QObject(parent)
{ }

void NotificationCenter::post(const QString &name, const QVariant &value)
{
    // On its own thread the signal is emitted at once, so connected slots run before post returns.
    if (QThread::currentThread() == thread()) {
        emit posted(name, value);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, name, value] { emit posted(name, value); }, Qt::QueuedConnection);
}
