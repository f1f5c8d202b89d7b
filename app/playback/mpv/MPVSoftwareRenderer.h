#pragma once

#include "app/playback/mpv/MPVRenderSurface.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

class MPVRenderContext;

// A render surface without a window: libmpv's software render API draws
// each new frame into an image of a fixed size on the surface's own render
// thread. For headless runs (tests and benchmarks) of the libmpv engine; it
// behaves towards the engine like the Qt Quick view.
class MPVSoftwareRenderer : public QObject, public MPVRenderSurface
{
    Q_OBJECT

public:
    explicit MPVSoftwareRenderer(QSize size = QSize(320, 240), QObject *parent = nullptr);
    // Frees its context on its thread first.
    ~MPVSoftwareRenderer() override;

    // ---- MPVRenderSurface ----
    QObject *surfaceObject() override { return this; }
    void requestRenderContext(
        std::shared_ptr<MPVHandle> handle, std::shared_ptr<MPVRenderCallbackTarget> target) override;
    void releaseRenderContext(const std::shared_ptr<MPVRenderCallbackTarget> &target) override;
    void requestFrame() override;

    // The last frame drawn (null before the first); Format_RGBX8888.
    QImage lastFrame() const;
    // Frames drawn so far.
    int frameCount() const { return m_frames.load(); }
    // A render context exists on the render thread.
    bool hasContext() const { return m_hasContext.load(); }
    // Frees the context as if the window it belonged to had gone; the engine
    // hears of it through the context's target.
    void dropContext();

signals:
    // A frame was drawn (on the main thread, coalesced).
    void frameRendered();

private:
    void makeContext(std::shared_ptr<MPVHandle> handle, std::shared_ptr<MPVRenderCallbackTarget> target);
    void freeContext(MPVRenderCallbackTarget *onlyFor);
    void renderFrame();

    QSize m_size;
    QThread m_thread;
    QObject *m_worker = nullptr; // lives on m_thread; runs the calls above there
    struct Request
    {
        std::shared_ptr<MPVHandle> handle;
        std::shared_ptr<MPVRenderCallbackTarget> target;
    };
    std::shared_ptr<MPVRenderContext> m_context; // touched on m_thread only
    std::optional<Request> m_waiting; // m_thread only
    QImage m_image; // m_thread only

    mutable QMutex m_frameMutex;
    QImage m_lastFrame;
    std::atomic<int> m_frames { 0 };
    std::atomic<bool> m_hasContext { false };
    std::atomic<bool> m_frameQueued { false };
    std::atomic<bool> m_frameSignalQueued { false };
};
