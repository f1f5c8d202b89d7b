/*
 * Runs an action after a window's first frame swap. A queued connection carries the swap to the
 * context's thread, and the shared connection handle lets the first handled call disconnect
 * itself, so later queued calls do nothing.
 */
#include "FirstFrame.h"

#include <QQuickWindow>

#include <memory>

void FirstFrame::then(QQuickWindow *window, QObject *context, std::function<void()> action)
{
    if (!window || !context)
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, context,
        [connection, action = std::move(action)] {
            // Several swaps may be queued before the first is handled.
            if (!*connection)
                return;
            QObject::disconnect(*connection);
            *connection = {};
            action();
        },
        Qt::QueuedConnection);
}
