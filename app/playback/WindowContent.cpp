/*
 * Builds a QML component's object inside a separate window and tears such a window down again.
 * create() parents and sizes the item before it finishes creation, and dismantle() defers deleting
 * both.
 */
#include "app/playback/WindowContent.h"

#include <QQmlContext>
#include <QQmlEngine>

QQuickItem *WindowContent::create(
    QQmlComponent *component, QObject *owner, QQuickWindow *window, const char *who)
{
    if (!component)
        return nullptr;
    QQmlContext *context = component->creationContext() ? component->creationContext() : qmlContext(owner);
    // beginCreate leaves the object unfinished, so it is placed and sized in the window before its
    // Component.onCompleted handlers run at completeCreate().
    QObject *object = context ? component->beginCreate(context) : nullptr;
    if (!object)
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (item) {
        item->setParent(window);
        item->setParentItem(window->contentItem());
        QQuickItem *host = window->contentItem();
        item->setSize(host->size());
        // From here on the item follows the content item's size; the item is the connections'
        // context, so they end with it.
        QObject::connect(
            host, &QQuickItem::widthChanged, item, [item, host] { item->setWidth(host->width()); });
        QObject::connect(
            host, &QQuickItem::heightChanged, item, [item, host] { item->setHeight(host->height()); });
    } else {
        qWarning("%s: the content is not an Item", who);
        object->setParent(window);
    }
    component->completeCreate();
    return item;
}

void WindowContent::dismantle(QQuickWindow *window, QQuickItem *content)
{
    if (content) {
        content->setVisible(false);
        content->deleteLater();
    }
    if (window) {
        window->close();
        window->deleteLater();
    }
}
