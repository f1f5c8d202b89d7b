/*
 * Checks GraphicsDriverWarmUp::applies against a table of environments. Each case passes a lookup
 * that returns the variable's value from its hash, or an empty array when the variable is absent.
 * The cases cover an X display with nothing chosen, choices that keep the X platform, GLX or the
 * OpenGL scene graph, and choices that move away from them.
 */
#include "app/shell/startup/GraphicsDriverWarmUp.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

TEST(GraphicsDriverWarmUp, PreparesOnlyAWindowThatRendersThroughGlxOnAnXDisplay)
{
    const struct
    {
        const char *scenario;
        QHash<QByteArray, QByteArray> environment;
        bool applies;
    } cases[] = {
        { "X display, nothing chosen", { { "DISPLAY", ":0" } }, true },
        { "X platform chosen", { { "DISPLAY", ":0" }, { "QT_QPA_PLATFORM", "xcb" } }, true },
        { "X platform with options", { { "DISPLAY", ":0" }, { "QT_QPA_PLATFORM", "xcb:nograb" } }, true },
        { "GLX chosen", { { "DISPLAY", ":0" }, { "QT_XCB_GL_INTEGRATION", "xcb_glx" } }, true },
        { "OpenGL scene graph chosen", { { "DISPLAY", ":0" }, { "QSG_RHI_BACKEND", "opengl" } }, true },
        { "no X display", {}, false },
        { "Wayland", { { "DISPLAY", ":0" }, { "QT_QPA_PLATFORM", "wayland" } }, false },
        { "off screen", { { "DISPLAY", ":0" }, { "QT_QPA_PLATFORM", "offscreen" } }, false },
        { "EGL on X", { { "DISPLAY", ":0" }, { "QT_XCB_GL_INTEGRATION", "xcb_egl" } }, false },
        { "no OpenGL on X", { { "DISPLAY", ":0" }, { "QT_XCB_GL_INTEGRATION", "none" } }, false },
        { "Vulkan scene graph", { { "DISPLAY", ":0" }, { "QSG_RHI_BACKEND", "vulkan" } }, false },
        { "software scene graph", { { "DISPLAY", ":0" }, { "QT_QUICK_BACKEND", "software" } }, false },
    };
    for (const auto &c : cases) {
        // All cases run in one test, so the trace names the scenario in any failure.
        SCOPED_TRACE(c.scenario);
        EXPECT_EQ(GraphicsDriverWarmUp::applies([&](const char *name) { return c.environment.value(name); }),
            c.applies);
    }
}

} // namespace
