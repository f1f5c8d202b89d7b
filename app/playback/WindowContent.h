#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

// The content of a separate player window (mini-player, full-screen
// overlay): built from a component when the window opens, shown filling the
// window, and taken down with it.
class WindowContent
{
public:
    // Makes `component`'s item in the component's own context (else in
    // `owner`'s), inside `window` and at its size; none when the component
    // makes no item (reported on the console as `who`).
    static QQuickItem *create(
        QQmlComponent *component, QObject *owner, QQuickWindow *window, const char *who);
    // Hides `content` and closes `window`; both are deleted once control is
    // back in the event loop, so a close asked for from inside the content
    // (its own button) finishes its handler first.
    static void dismantle(QQuickWindow *window, QQuickItem *content);
};
