#include "PlayerWindowFullScreen.h"

#include "app/platform/WindowFullScreen.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

WindowFullScreen *helperOf(QWindow *window)
{
    return window ? window->property("fullScreen").value<WindowFullScreen *>() : nullptr;
}

} // namespace

QWindow *PlayerWindowFullScreen::targetWindow()
{
    // A window with a full-screen helper is an application window; the
    // floating mini player, which may hold the focus, has none.
    QWindow *focused = QGuiApplication::focusWindow();
    if (helperOf(focused))
        return focused;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (helperOf(window))
            return window;
    }
    if (focused)
        return focused;
    return windows.isEmpty() ? nullptr : windows.first();
}

void PlayerWindowFullScreen::toggleWindow(QWindow *window)
{
    if (!window)
        return;
    if (WindowFullScreen *helper = helperOf(window)) {
        helper->toggle();
        return;
    }
    window->setWindowStates(window->windowStates() ^ Qt::WindowFullScreen);
}
