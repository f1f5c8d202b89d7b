#include "app/shell/startup/MediaBackendWarmUp.h"

#include <QHash>
#include <QLibraryInfo>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

TEST(MediaBackendWarmUp, PreparesOnlyTheGStreamerBackEnd)
{
    const struct
    {
        const char *scenario;
        QHash<QByteArray, QByteArray> environment;
        bool applies;
    } cases[] = {
        { "GStreamer chosen (as the program does)", { { "QT_MEDIA_BACKEND", "gstreamer" } }, true },
        { "nothing chosen", {}, false },
        { "FFmpeg chosen", { { "QT_MEDIA_BACKEND", "ffmpeg" } }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scenario);
        EXPECT_EQ(MediaBackendWarmUp::applies([&](const char *name) { return c.environment.value(name); }),
            c.applies);
    }
}

using IsInitialized = int (*)();

// Whether Qt Multimedia's GStreamer back end is loaded in this program: it
// is when Qt Multimedia has set itself up.
bool qtBackEndLoaded()
{
    const QByteArray plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath).toLocal8Bit()
        + "/multimedia/libgstreamermediaplugin.so";
    return dlopen(plugin.constData(), RTLD_LAZY | RTLD_NOLOAD) != nullptr;
}

IsInitialized isInitializedIn(void *library)
{
    return library ? reinterpret_cast<IsInitialized>(dlsym(library, "gst_is_initialized")) : nullptr;
}

TEST(MediaBackendWarmUp, SetsTheFrameworkUpOnItsThreadOnce)
{
    // Nothing in this program sets the framework up by itself.
    if (const IsInitialized before
        = isInitializedIn(dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_NOLOAD))) {
        ASSERT_FALSE(before());
    }
    ASSERT_FALSE(qtBackEndLoaded());

    // Only for the back end the program chooses.
    qunsetenv("QT_MEDIA_BACKEND");
    MediaBackendWarmUp::start();
    MediaBackendWarmUp::waitForFinished();
    if (const IsInitialized unchosen
        = isInitializedIn(dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_NOLOAD))) {
        EXPECT_FALSE(unchosen());
    }
    EXPECT_FALSE(qtBackEndLoaded());

    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    MediaBackendWarmUp::start();
    MediaBackendWarmUp::start(); // a second call starts nothing more
    MediaBackendWarmUp::waitForFinished();
    const IsInitialized after = isInitializedIn(dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_NOLOAD));
    ASSERT_NE(after, nullptr) << "the framework's library was not loaded";
    EXPECT_TRUE(after());
    // Qt Multimedia too, whose set-up the first video surface waited for.
    EXPECT_TRUE(qtBackEndLoaded());
    qunsetenv("QT_MEDIA_BACKEND");
}

} // namespace
