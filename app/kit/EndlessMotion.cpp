/*
 * Keeps one item's two QML flags in step with the item's visibility and its window's
 * WindowMotionRest. The item's window and visibility changes call followWindow or
 * itemVisibilityChanged. Those may connect to or wake the rest, then call update, which recomputes
 * both flags and emits only the ones that flipped.
 */
#include "EndlessMotion.h"

#include "WindowMotionRest.h"

#include <QQuickItem>
#include <QQuickWindow>

EndlessMotion::EndlessMotion(QObject *attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem *>(attachee))
{
    // An attachee that is not a Quick item gets no connections, so both flags stay false for good.
    if (!m_item)
        return;
    connect(m_item, &QQuickItem::windowChanged, this, &EndlessMotion::followWindow);
    connect(m_item, &QQuickItem::visibleChanged, this, &EndlessMotion::itemVisibilityChanged);
    followWindow(m_item->window());
}

EndlessMotion *EndlessMotion::qmlAttachedProperties(QObject *object)
{
    return new EndlessMotion(object);
}

void EndlessMotion::followWindow(QQuickWindow *window)
{
    // Dropping the previous window's connections first keeps that window's rest from still driving
    // update after the item moves to another window.
    disconnect(m_restConnection);
    disconnect(m_lookConnection);
    m_rest = WindowMotionRest::of(window);
    if (m_rest) {
        m_restConnection = connect(m_rest, &WindowMotionRest::runningChanged, this, &EndlessMotion::update);
        m_lookConnection = connect(m_rest, &WindowMotionRest::lookedAtChanged, this, &EndlessMotion::update);
        if (m_item->isVisible())
            m_rest->wake();
    }
    // Runs even when there is no window (and so no rest), so that both flags fall to false.
    update();
}

void EndlessMotion::itemVisibilityChanged()
{
    // A motion that comes on screen runs for a while, as after an input.
    if (m_rest && m_item && m_item->isVisible())
        m_rest->wake();
    update();
}

void EndlessMotion::update()
{
    // Hidden, or without a rest, both flags are false whatever the rest says.
    const bool shown = m_item && m_item->isVisible() && m_rest;
    const bool running = shown && m_rest->isRunning();
    const bool lookedAt = shown && m_rest->isLookedAt();
    const bool runningChanges = running != m_running;
    const bool lookedAtChanges = lookedAt != m_lookedAt;
    m_running = running;
    m_lookedAt = lookedAt;
    if (runningChanges)
        emit runningChanged();
    if (lookedAtChanges)
        emit lookedAtChanged();
}
