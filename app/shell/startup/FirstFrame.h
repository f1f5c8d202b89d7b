#pragma once

#include <functional>

class QObject;
class QQuickWindow;

// Runs an action on the main thread once `window` has shown its first
// frame (frames are swapped on the render thread; only the first counts).
// Nothing runs when `context` is destroyed first.
class FirstFrame
{
public:
    FirstFrame() = delete;

    static void then(QQuickWindow *window, QObject *context, std::function<void()> action);
};
