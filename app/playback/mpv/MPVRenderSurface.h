#pragma once

#include <memory>

class QObject;
class MPVHandle;
class MPVRenderCallbackTarget;

// What the libmpv engine draws into: the Qt Quick video view, or the
// software renderer of headless runs. A surface makes, draws with and frees
// render contexts on its own render thread; the engine talks to it from the
// main thread and hears back through the callback target of each request.
class MPVRenderSurface
{
public:
    virtual ~MPVRenderSurface() = default;

    // The QObject behind the surface; the engine notices its end through it.
    virtual QObject *surfaceObject() = 0;

    // Make a render context for `handle` as soon as the render thread can,
    // and report it through `target` (created or failed). A surface holds
    // at most one context; the engine asks for another only after the last
    // one was released.
    virtual void requestRenderContext(
        std::shared_ptr<MPVHandle> handle, std::shared_ptr<MPVRenderCallbackTarget> target)
        = 0;
    // The engine is done with the context (or the request) of `target`:
    // free it on the render thread soon (the target reports released).
    virtual void releaseRenderContext(const std::shared_ptr<MPVRenderCallbackTarget> &target) = 0;
    // libmpv has a new frame: draw at the next opportunity.
    virtual void requestFrame() = 0;

protected:
    MPVRenderSurface() = default;
};
